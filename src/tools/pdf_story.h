#pragma once

#include <QColor>
#include <QFont>
#include <QMarginsF>
#include <QPageSize>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <variant>
#include <vector>

namespace orvane {

// A small flowing layout for PDF books: paragraphs, spacers, page breaks and tables poured
// into the frame of each page in story order, over Qt's own text layout. All lengths are in
// points.

// How a paragraph looks and how much room it takes.
struct PdfParagraphStyle
{
    QFont font; // its point size is the text size
    Qt::Alignment alignment = Qt::AlignLeft;
    qreal leading = 0; // baseline to baseline; 0 takes 1.2 times the text size
    qreal space_before = 0;
    qreal space_after = 0;
    QColor color = Qt::black;
    // Moved to the next page together with the first line of the paragraph that follows.
    bool keep_with_next = false;
};

// The body style: no space before or after, leading 1.2 times the size.
PdfParagraphStyle pdf_body_style(const QFont &font);
// The first-level heading style: 6 points below, kept with the text that follows it.
PdfParagraphStyle pdf_heading_style(const QFont &font);

struct PdfParagraph
{
    QString text;        // shown as it stands: nothing in it is read as markup
    int bold_length = 0; // the first characters set in bold (a verse number)
    int style = 0;       // index into PdfStory::styles
};

// Blank room. One that does not fit ends the page; one at the top of a page is dropped.
struct PdfSpacer
{
    qreal height = 0;
};

// Ends the page, unless the page is still empty.
struct PdfPageBreak
{
};

struct PdfCellStyle
{
    QFont font;
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft;
    qreal leading = 0; // 0 takes 1.2 times the text size
    qreal padding_top = 3;
    qreal padding_bottom = 3;
    qreal padding_left = 6;
    qreal padding_right = 6;
};

// Rows are never split; a row that does not fit goes to the next page. The table is centred in
// the frame.
struct PdfTable
{
    std::vector<qreal> column_widths;
    std::vector<QStringList> rows;
    PdfCellStyle cell;
};

using PdfFlowable = std::variant<PdfParagraph, PdfSpacer, PdfPageBreak, PdfTable>;

struct PdfStory
{
    std::vector<PdfParagraphStyle> styles;
    std::vector<PdfFlowable> items;

    int add_style(PdfParagraphStyle style);
};

struct PdfPageSetup
{
    QPageSize page_size = QPageSize(QPageSize::Letter);
    QMarginsF margins = {36, 36, 36, 36};
    QString title;
};

enum class PdfOutcome { Written, Failed, Cancelled };

struct PdfRenderResult
{
    PdfOutcome outcome = PdfOutcome::Failed;
    QString error; // when Failed
    int pages = 0;
};

// Lays `story` out and writes it to `path`. The document goes to a temporary file beside `path`
// that replaces it only once the whole document is written, so a failed or cancelled run leaves
// whatever was at `path` as it was and no file of its own. `progress` is told the share of the
// story laid out (0 to 1) now and then; `cancel` is polled between flowables. Any thread.
PdfRenderResult render_pdf_story(const PdfStory &story,
                                 const QString &path,
                                 const PdfPageSetup &setup = {},
                                 const std::function<void(double)> &progress = {},
                                 const std::atomic_bool *cancel = nullptr);

} // namespace orvane
