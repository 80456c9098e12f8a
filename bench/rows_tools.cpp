// The comparative and output tools on the whole KJV: the PDF book, the word count and the
// parallel Bible.

#include "bench_rows.h"
#include "common/app_paths.h"
#include "scripture/version_reader.h"
#include "tools/bible_pdf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace orvane::bench {

namespace {

// The KJV as the printer loads it, read once for the rows that print it.
std::shared_ptr<const PrintableBible> printable_kjv(Session &s)
{
    static std::shared_ptr<const PrintableBible> bible;
    if (bible)
        return bible;
    if (!s.has_file(u"KJV.json"_s))
        throw Skip{u"KJV.json is missing"_s};
    const QString back = get_base_path();
    set_base_path(QFileInfo(s.data_file(u"KJV.json"_s)).absolutePath());
    const BibleLoad load = load_printable_bible(u"KJV"_s);
    set_base_path(back);
    if (!load.bible.verses)
        throw Skip{load.status};
    bible = std::make_shared<const PrintableBible>(load.bible);
    return bible;
}

// Qt alone drawing the same verse lines: one QTextLayout per verse, its lines drawn one under
// the other on letter pages with the printer's margins, no headings, spacers, bold numbers or
// tables, written straight to the file.
int draw_lines_with_qt(const VerseList &verses, const QFont &font, const QString &path)
{
    QPdfWriter writer(path);
    writer.setResolution(720);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                     QMarginsF(36, 36, 36, 36), QPageLayout::Point));
    QPainter painter(&writer);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const qreal width = writer.width();
    const qreal height = writer.height();
    const qreal leading = 1.2 * font.pointSizeF() * 10;
    qreal y = 0;
    int pages = 1;
    for (const Verse &verse : verses) {
        QTextLayout layout(QString::number(verse.verse) + u". "_s + verse.text, font, &writer);
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(width);
        layout.endLayout();
        for (int i = 0; i < layout.lineCount(); ++i) {
            if (y + leading > height) {
                writer.newPage();
                ++pages;
                y = 0;
            }
            const QTextLine line = layout.lineAt(i);
            line.draw(&painter, QPointF(0, y - line.y()));
            y += leading;
        }
    }
    return pages;
}

// The process's peak resident memory in MB since the last reset_peak_memory(); Linux only.
double peak_memory_mb()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        throw Skip{u"no /proc/self/status here"_s};
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    throw Skip{u"no VmHWM in /proc/self/status"_s};
}

void reset_peak_memory()
{
    QFile refs(u"/proc/self/clear_refs"_s);
    if (!refs.open(QIODevice::WriteOnly) || refs.write("5") != 1)
        throw Skip{u"the peak memory cannot be reset here"_s};
}

} // namespace

void add_tool_rows(Registry &registry, Session &session)
{
    Session &s = session;
    const auto out = std::make_shared<QTemporaryDir>();
    const QString pdf = QDir(out->path()).filePath(u"KJV_Bible.pdf"_s);
    const QString floor_pdf = QDir(out->path()).filePath(u"floor.pdf"_s);
    const auto pages = std::make_shared<int>(0);
    const auto bytes = std::make_shared<qint64>(0);

    const auto job = [&s, pdf, out] {
        const auto bible = printable_kjv(s);
        const PreparedJob prepared =
            prepare_bible_pdf(*bible, u"KJV"_s, pdf, PdfFonts::register_fonts());
        if (!prepared.job)
            throw Skip{prepared.error};
        return *prepared.job;
    };

    registry.add({.key = u"pdf_kjv"_s,
                  .name = u"PDF of the whole KJV written (one core)"_s,
                  .measure =
                      [job, pages, bytes, pdf] {
                          const BiblePdfJob prepared = job();
                          PdfRenderResult result;
                          const double ms = timed([&] { result = write_bible_pdf(prepared); })();
                          if (result.outcome != PdfOutcome::Written)
                              throw Skip{result.error};
                          *pages = result.pages;
                          *bytes = QFileInfo(pdf).size();
                          return ms;
                      },
                  .floor =
                      [job, floor_pdf] {
                          const BiblePdfJob prepared = job();
                          const auto bible = prepared.bible.verses;
                          return timed([&] {
                              keep(draw_lines_with_qt(*bible, prepared.text_font, floor_pdf));
                          })();
                      },
                  .goal = Goal::ratio(1.2),
                  .repetitions = 3,
                  .note =
                      [pages, bytes] {
                          return u"PDF: %1 pages, %2 MB (goal: at most 15 MB)"_s.arg(*pages).arg(
                              double(*bytes) / (1024 * 1024), 0, 'f', 1);
                      }});

    // The verse list is loaded before the reset, so both figures are what writing adds to it
    // and to Qt.
    registry.add(
        {.key = u"pdf_kjv_memory"_s,
         .name = u"PDF of the whole KJV: peak resident memory"_s,
         .measure =
             [job] {
                 const BiblePdfJob prepared = job();
                 reset_peak_memory();
                 if (write_bible_pdf(prepared).outcome != PdfOutcome::Written)
                     throw Skip{u"the PDF was not written"_s};
                 return peak_memory_mb();
             },
         .floor =
             [job, floor_pdf] {
                 const BiblePdfJob prepared = job();
                 reset_peak_memory();
                 keep(draw_lines_with_qt(*prepared.bible.verses, prepared.text_font, floor_pdf));
                 return peak_memory_mb();
             },
         .goal = Goal::absolute(150),
         .unit = u"MB"_s,
         .repetitions = 1});
}

} // namespace orvane::bench
