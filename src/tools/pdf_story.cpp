/*
 * Pours the items of a story from top to bottom into PDF pages and saves them as one file.
 * render_pdf_story checks the style indexes, puts a QPdfWriter and a painter over a QSaveFile and
 * hands the items in order to a Flow, which keeps the writing position and starts new pages. Story
 * lengths are in points and are multiplied by `unit` where they are used, since Flow's positions
 * are device units. The painter has to end before the file is committed, because the end of the
 * document is written only then.
 */
#include "tools/pdf_story.h"

#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextLayout>

#include <numeric>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

// Device units per point. Qt's layout works in device units; ten per point keeps its rounding of
// glyph advances far below what the eye sees.
constexpr int resolution = 720;
// 720 / 72 = 10 device units to the point, so a leading of 12 points is 120 units.
constexpr qreal unit = resolution / 72.0;

// The result is in points: a 10-point font without a leading of its own gets 12. Fonts must be
// sized in points, since pointSizeF() is -1 for one sized in pixels.
qreal leading_of(qreal leading, const QFont &font)
{
    return leading > 0 ? leading : 1.2 * font.pointSizeF();
}

// The position on the current page: `y` is the top of the free room, measured down from the top of
// the frame.
class Flow
{
public:
    // The frame is measured once, here, so the writer needs its resolution and page layout before
    // a Flow is built.
    Flow(QPdfWriter &pdf, QPainter &pdf_painter)
        : writer(pdf), painter(pdf_painter), width(pdf.width()), height(pdf.height())
    {
        // A word wider than the line is broken inside rather than left to run out of the frame.
        wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    }

    bool failed() const { return !ok; }
    int pages() const { return page_count; }

    void paragraph(const PdfParagraph &item,
                   const PdfParagraphStyle &style,
                   const PdfParagraphStyle *next_style)
    {
        // With the writer as paint device, the text is measured at the writer's resolution, the
        // same units as the width it is wrapped to.
        QTextLayout layout(item.text, style.font, &writer);
        const qreal leading = leading_of(style.leading, style.font) * unit;
        const int lines = lay_out(layout, item.bold_length, style.font, style.alignment, width);

        if (!at_top())
            y += style.space_before * unit;
        if (style.keep_with_next && next_style && !at_top()) {
            const qreal next = next_style->space_before * unit +
                               leading_of(next_style->leading, next_style->font) * unit;
            if (y + lines * leading + style.space_after * unit + next > height)
                new_page();
        }
        painter.setPen(style.color);
        for (int i = 0; i < lines; ++i) {
            // A paragraph may split between any two lines. A line taller than the frame is still
            // drawn on an empty page, so it leaves no blank page before it.
            if (y + leading > height && !at_top())
                new_page();
            draw_line(layout.lineAt(i), 0, y, leading);
            y += leading;
            has_content = true;
        }
        // This may carry `y` past the bottom; the next line or row then starts a new page.
        y += style.space_after * unit;
    }

    void spacer(const PdfSpacer &item)
    {
        if (at_top())
            return;
        const qreal h = item.height * unit;
        if (y + h > height)
            new_page();
        else
            y += h;
    }

    void page_break()
    {
        // A break at the start of the story, or a second one in a row, adds no blank page.
        if (has_content || y > 0)
            new_page();
    }

    void table(const PdfTable &item)
    {
        const PdfCellStyle &cell = item.cell;
        const qreal total =
            std::accumulate(item.column_widths.begin(), item.column_widths.end(), qreal(0)) * unit;
        // Columns of 100 and 200 points in a frame of 540 leave 120 on either side. A table wider
        // than the frame starts at its left edge and runs out on the right.
        const qreal left = std::max<qreal>(0, (width - total) / 2);
        const qreal leading = leading_of(cell.leading, cell.font) * unit;
        const qreal pad_top = cell.padding_top * unit;
        const qreal pad_bottom = cell.padding_bottom * unit;
        painter.setPen(cell.color);

        for (const QStringList &row : item.rows) {
            // Held by pointer because a QTextLayout can be neither copied nor moved. The row is
            // drawn only after all its cells are laid out, as the tallest one sets its height.
            std::vector<std::unique_ptr<QTextLayout>> layouts;
            int lines = 1;
            // The column widths decide how many cells there are: a short row is filled up with
            // empty cells, and cells beyond the last column are left out.
            for (size_t c = 0; c < item.column_widths.size(); ++c) {
                auto layout = std::make_unique<QTextLayout>(
                    c < size_t(row.size()) ? row[qsizetype(c)] : QString(), cell.font, &writer);
                const qreal inner =
                    (item.column_widths[c] - cell.padding_left - cell.padding_right) * unit;
                lines = std::max(lines, lay_out(*layout, 0, cell.font, cell.alignment, inner));
                layouts.push_back(std::move(layout));
            }
            const qreal row_height = pad_top + lines * leading + pad_bottom;
            if (y + row_height > height && !at_top())
                new_page();
            qreal x = left;
            for (size_t c = 0; c < layouts.size(); ++c) {
                for (int i = 0; i < layouts[c]->lineCount(); ++i)
                    draw_line(layouts[c]->lineAt(i), x + cell.padding_left * unit,
                              y + pad_top + i * leading, leading);
                x += item.column_widths[c] * unit;
            }
            y += row_height;
            has_content = true;
        }
    }

private:
    bool at_top() const { return y <= 0 && !has_content; }

    int lay_out(QTextLayout &layout,
                int bold_length,
                const QFont &font,
                Qt::Alignment alignment,
                qreal line_width)
    {
        wrap.setAlignment(alignment);
        layout.setTextOption(wrap);
        layout.setCacheEnabled(true);
        // The format covers only the first characters; the rest keeps the layout's own font.
        if (bold_length > 0) {
            QTextLayout::FormatRange bold;
            bold.start = 0;
            bold.length = bold_length;
            QFont bold_font = font;
            bold_font.setBold(true);
            bold.format.setFont(bold_font);
            layout.setFormats({bold});
        }
        // Each line needs its width before the next is created, which starts where this one ended.
        // The lines get no position here; draw_line places them.
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(line_width);
        layout.endLayout();
        return layout.lineCount();
    }

    // The line's text box is centred on its share of the leading.
    void draw_line(const QTextLine &line, qreal x, qreal top, qreal leading)
    {
        const qreal offset = (leading - line.height()) / 2;
        // QTextLine::draw adds the line's own position, so its y is taken off again.
        line.draw(&painter, QPointF(x, top + offset - line.y()));
    }

    void new_page()
    {
        // A failure is only remembered; the render loop asks failed() after each item.
        if (!writer.newPage())
            ok = false;
        ++page_count;
        y = 0;
        has_content = false;
    }

    QPdfWriter &writer;
    QPainter &painter;
    QTextOption wrap;
    const qreal width;
    const qreal height;
    qreal y = 0;
    bool has_content = false;
    bool ok = true;
    // The writer starts the first page by itself, so even an empty story counts one page.
    int page_count = 1;
};

const PdfParagraphStyle *next_paragraph_style(const PdfStory &story, size_t index)
{
    if (index + 1 >= story.items.size())
        return nullptr;
    const auto *next = std::get_if<PdfParagraph>(&story.items[index + 1]);
    // The index needs no check here: render_pdf_story has tested all of them before the first item
    // is laid out.
    return next ? &story.styles[size_t(next->style)] : nullptr;
}

} // namespace

PdfParagraphStyle pdf_body_style(const QFont &font)
{
    PdfParagraphStyle style;
    style.font = font;
    return style;
}

PdfParagraphStyle pdf_heading_style(const QFont &font)
{
    PdfParagraphStyle style;
    style.font = font;
    style.space_after = 6;
    style.keep_with_next = true;
    return style;
}

int PdfStory::add_style(PdfParagraphStyle style)
{
    styles.push_back(std::move(style));
    return int(styles.size()) - 1;
}

PdfRenderResult render_pdf_story(const PdfStory &story,
                                 const QString &path,
                                 const PdfPageSetup &setup,
                                 const std::function<void(double)> &progress,
                                 const std::atomic_bool *cancel)
{
    PdfRenderResult result;
    const auto fail = [&](const QString &error) {
        result.outcome = PdfOutcome::Failed;
        result.error = error;
        return result;
    };
    // Done before the file is opened, so a bad index writes nothing, and the lookups further down
    // can rely on it.
    for (const PdfFlowable &item : story.items) {
        if (const auto *p = std::get_if<PdfParagraph>(&item);
            p && (p->style < 0 || size_t(p->style) >= story.styles.size()))
            return fail(u"A paragraph names a style the story does not have."_s);
    }

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(u"Cannot write %1: %2"_s.arg(QFileInfo(path).fileName(), file.errorString()));

    QPdfWriter writer(&file);
    writer.setResolution(resolution);
    writer.setPageLayout(
        QPageLayout(setup.page_size, QPageLayout::Portrait, setup.margins, QPageLayout::Point));
    writer.setTitle(setup.title);
    writer.setCreator(u"Orvane Lite"_s);

    QPainter painter;
    if (!painter.begin(&writer))
        return fail(u"Cannot start the PDF document %1."_s.arg(QFileInfo(path).fileName()));

    Flow flow(writer, painter);
    const size_t count = story.items.size();
    // About 200 reports for a long story: 1000 items report at every fifth. The minimum of 1 keeps
    // the modulo below from dividing by zero for fewer than 200 items.
    const size_t report_every = std::max<size_t>(1, count / 200);
    bool cancelled = false;
    for (size_t i = 0; i < count; ++i) {
        // Polled at items 0, 64, 128 and so on. Relaxed order is enough, since the flag guards no
        // other data.
        if (i % 64 == 0 && cancel && cancel->load(std::memory_order_relaxed)) {
            cancelled = true;
            break;
        }
        const PdfFlowable &item = story.items[i];
        if (const auto *p = std::get_if<PdfParagraph>(&item))
            flow.paragraph(*p, story.styles[size_t(p->style)], next_paragraph_style(story, i));
        else if (const auto *s = std::get_if<PdfSpacer>(&item))
            flow.spacer(*s);
        else if (std::holds_alternative<PdfPageBreak>(item))
            flow.page_break();
        else
            flow.table(std::get<PdfTable>(item));
        if (flow.failed())
            break;
        if (progress && i % report_every == 0)
            progress(double(i) / double(count));
    }
    painter.end();

    if (cancelled) {
        file.cancelWriting();
        result.outcome = PdfOutcome::Cancelled;
        return result;
    }
    if (flow.failed() || file.error() != QFileDevice::NoError) {
        // Read first, because cancelWriting puts its own error in place of the real one.
        const QString error = file.errorString();
        file.cancelWriting();
        return fail(u"Writing %1 failed: %2"_s.arg(QFileInfo(path).fileName(), error));
    }
    if (!file.commit())
        return fail(u"Writing %1 failed: %2"_s.arg(QFileInfo(path).fileName(), file.errorString()));
    // The loop stays below 1, so 1.0 is reported only when the finished file is in place.
    if (progress)
        progress(1.0);
    result.outcome = PdfOutcome::Written;
    result.pages = flow.pages();
    return result;
}

} // namespace orvane
