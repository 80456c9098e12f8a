// The comparative and output tools on the whole KJV: the PDF book, the word count and the
// parallel Bible.

#include "bench_rows.h"
#include "common/app_paths.h"
#include "scripture/version_reader.h"
#include "tools/bible_pdf.h"
#include "tools/parallel_bible.h"
#include "tools/word_count.h"

#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTreeWidget>

#include <memory>

using namespace Qt::StringLiterals;

namespace orvane::bench {

namespace {

// The KJV as the printer loads it, read once for the rows that print it.
std::shared_ptr<const PrintableBible> printable_kjv(Session &s)
{
    // A function-local static keeps the verse list for the rest of the run, so only the first
    // successful call reads the file. A Skip thrown below leaves it empty, and the next row that
    // asks tries the load again.
    static std::shared_ptr<const PrintableBible> bible;
    if (bible)
        return bible;
    if (!s.has_file(u"KJV.json"_s))
        throw Skip{u"KJV.json is missing"_s};
    // The loader is given a version name, not a path, so the base path is turned to the folder
    // that holds KJV.json for this one call. It is put back before the load is checked, so the
    // Skip for a failed load does not leave later rows reading from the wrong folder.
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
    // At 720 units to the inch one point is 10 units, and the factor 10 in `leading` depends on
    // that. Change the two together, and set the resolution before width() and height() are read,
    // since both are given in these units.
    writer.setResolution(720);
    // Letter is 612 by 792 points; margins of 36 on each side leave 540 by 720, which is 5400 by
    // 7200 units to draw in.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                     QMarginsF(36, 36, 36, 36), QPageLayout::Point));
    QPainter painter(&writer);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const qreal width = writer.width();
    const qreal height = writer.height();
    // A fixed line step taken from the point size: a 10-point font gives 1.2 * 10 * 10 = 120
    // units, so 7200 / 120 = 60 lines fill a page. The font must be sized in points, because
    // pointSizeF() is -1 for one sized in pixels.
    const qreal leading = 1.2 * font.pointSizeF() * 10;
    qreal y = 0;
    int pages = 1;
    for (const Verse &verse : verses) {
        // The writer is passed as the paint device so the text is measured at its resolution. With
        // screen metrics the line widths would not match `width`.
        QTextLayout layout(QString::number(verse.verse) + u". "_s + verse.text, font, &writer);
        layout.setTextOption(option);
        // Without the cache QTextLayout drops most of its shaping at endLayout(), and the draw
        // calls below would have to work it out again.
        layout.setCacheEnabled(true);
        layout.beginLayout();
        // setLineWidth() decides how much text the line takes, so it has to run before the next
        // createLine(). The loop ends when no text is left and an invalid line comes back.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(width);
        layout.endLayout();
        for (int i = 0; i < layout.lineCount(); ++i) {
            // The room is tested for each line and not for each verse, so a long verse may break
            // across two pages. The first page is there as soon as the painter starts, which is
            // why the count begins at 1.
            if (y + leading > height) {
                writer.newPage();
                ++pages;
                y = 0;
            }
            const QTextLine line = layout.lineAt(i);
            // draw() adds the line's own position in its layout to the point it is given. Taking
            // line.y() off puts the line at `y` on the page, whatever its place in the verse.
            line.draw(&painter, QPointF(0, y - line.y()));
            y += leading;
        }
    }
    return pages;
}

// A copy of KJV.json in a folder of its own, so its date can change before each sample without
// touching the data folder.
QString kjv_copy(Session &s, const QTemporaryDir &folder)
{
    const QString copy = QDir(folder.path()).filePath(u"KJV.json"_s);
    // QFile::copy() refuses to overwrite, so a copy left by an earlier sample is kept and used
    // again, along with the date that sample gave it.
    if (!QFile::exists(copy) && !QFile::copy(s.data_file(u"KJV.json"_s), copy))
        throw Skip{u"KJV.json could not be copied"_s};
    return copy;
}

// Lays out the whole document of a column and paints it once, as the user waits for it.
void settle(QTextEdit *view)
{
    // QTextEdit lays out long text bit by bit. Asking for the last block's rectangle forces the
    // layout through to the end; the posted events then run, and repaint() draws at once where
    // update() would only queue the work.
    QTextDocument *document = view->document();
    document->documentLayout()->blockBoundingRect(document->lastBlock());
    QCoreApplication::sendPostedEvents();
    view->viewport()->repaint();
}

// Owns a parallel Bible window; the pointers from app() and column() are borrowed and die with it.
// The cast in app() is unchecked, so `window` may hold only a ParallelBibleApp. column() looks its
// view up by object name, "text_display1" or "text_display2" for the rows here, and gives null
// when there is no such child.
struct ParallelWindow
{
    std::unique_ptr<QWidget> window;
    ParallelBibleApp *app() const { return static_cast<ParallelBibleApp *>(window.get()); }
    QTextEdit *column(int n) const
    {
        return window->findChild<QTextEdit *>(u"text_display%1"_s.arg(n));
    }
};

// Takes over the raw pointer from parallel_main() and returns only after the window has been
// painted, so a timed call includes the first paint. In the opening row the result is a temporary,
// so destroying the window falls inside the timed work too.
ParallelWindow open_parallel()
{
    ParallelWindow w;
    w.window.reset(parallel_main({}));
    if (!w.window)
        throw Skip{u"the parallel Bible declined to open (KJV.json)"_s};
    w.window->show();
    QCoreApplication::sendPostedEvents();
    w.window->repaint();
    return w;
}

// The two columns' HTML set on two plain views and laid out: what Qt alone costs for the text
// the window shows, without reading files, filtering or building it.
double two_views_floor(const QString &left, const QString &right)
{
    // Both views are built, sized and shown before the clock starts, and the HTML arrives ready
    // made. Only setHtml() and the settling are timed.
    QTextEdit first;
    QTextEdit second;
    first.resize(400, 500);
    second.resize(400, 500);
    first.show();
    second.show();
    return timed([&] {
        first.setHtml(left);
        second.setHtml(right);
        settle(&first);
        settle(&second);
    })();
}

} // namespace

// The lambdas given to the registry run after this function has returned. What they share is
// therefore held by shared_ptr and captured by value, while the session is captured by reference
// and must outlive the registry's rows.
void add_tool_rows(Registry &registry, Session &session)
{
    Session &s = session;
    // QTemporaryDir deletes its folder when destroyed. `job` captures the pointer, and each row
    // that writes a PDF captures `job`, so the folder lasts as long as those rows do.
    const auto out = std::make_shared<QTemporaryDir>();
    const QString pdf = QDir(out->path()).filePath(u"KJV_Bible.pdf"_s);
    const QString floor_pdf = QDir(out->path()).filePath(u"floor.pdf"_s);
    // Written by the measure and read by the note of the same row; both stay 0 until a PDF has
    // been written.
    const auto pages = std::make_shared<int>(0);
    const auto bytes = std::make_shared<qint64>(0);

    // Prepares a fresh job on each call from the verse list that is read once. Callers run it
    // before their timing or memory reset, so loading, font registration and preparation stay out
    // of the figures.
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
                          // timed() returns a callable, and the trailing () runs it and yields the
                          // milliseconds. The measure does this itself so that it can prepare
                          // first and check the outcome afterwards.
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
                          // The floor draws the job's own verses in the job's own text font, so
                          // its ratio to the measure compares the same text at the same size.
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

    // Word counter: the file's size and date looked at, then one pass over the verses.
    const auto word_folder = std::make_shared<QTemporaryDir>();
    // Times one count on the private copy and returns the milliseconds. With `changed` the copy
    // gets a new date first, outside the timed part.
    const auto count_in = [&s, word_folder](bool changed) {
        const QString copy = kjv_copy(s, *word_folder);
        const QString back = get_base_path();
        set_base_path(word_folder->path());
        if (changed) {
            // A new date makes the next count read and parse the file again.
            QFile file(copy);
            // Qt sets a file's time only while the file is open. Each call takes another second
            // off the copy's own date, so 12:00:00 becomes 11:59:59 and then 11:59:58, and no two
            // samples see the same one.
            if (!file.open(QIODevice::ReadWrite) ||
                !file.setFileTime(file.fileTime(QFileDevice::FileModificationTime).addSecs(-1),
                                  QFileDevice::FileModificationTime))
                throw Skip{u"the date of the KJV copy cannot be changed"_s};
        }
        WordCountOutcome outcome;
        const double ms = timed([&] { outcome = count_words(u"love"_s, u"KJV"_s); })();
        set_base_path(back);
        // A count of zero is skipped like an error, so a time is reported only when the word was
        // found.
        if (outcome.kind != WordCountOutcome::Kind::Counted || outcome.count == 0)
            throw Skip{outcome.text};
        return ms;
    };
    registry.add({.key = u"word_count_love"_s,
                  .name = u"word count \"love\", file unchanged since the last count"_s,
                  .measure = [count_in] { return count_in(false); },
                  .floor = timed([&s] {
                      // Adds one for each verse that contains the letters, so a verse with the
                      // word twice counts once and "loved" counts as well. The total is not
                      // compared with the counter's.
                      qsizetype hits = 0;
                      for (const QString &text : s.lowered_kjv())
                          hits += text.contains(u"love"_s) ? 1 : 0;
                      keep(hits);
                  }),
                  .goal = Goal::absolute(50)});
    registry.add({.key = u"word_count_love_changed"_s,
                  .name = u"word count \"love\", file changed before the count"_s,
                  .measure = [count_in] { return count_in(true); },
                  .floor =
                      [&s, word_folder] {
                          // The file read and parsed as the counter reads it, nothing counted.
                          kjv_copy(s, *word_folder);
                          VersionReadOptions options;
                          options.shapes = AcceptedShapes::FlatOnly;
                          options.directory = word_folder->path();
                          return timed([&] {
                              const auto verses = read_version_file(u"KJV"_s, options);
                              keep(verses ? qsizetype(verses->size()) : 0);
                          })();
                      },
                  .goal = Goal::absolute(100)});

    // Parallel Bible: opening builds the tree from KJV.json; every display re-reads both files.
    registry.add({.key = u"parallel_open"_s,
                  .name = u"parallel Bible opened and painted"_s,
                  .measure = timed([] { keep(qsizetype(open_parallel().window != nullptr)); }),
                  .floor = timed([&s] {
                      // The tree's data alone: KJV read as the window reads it, no widgets.
                      const auto kjv = read_version_file(u"KJV"_s, parallel_read_options());
                      if (!kjv)
                          throw Skip{kjv.error_message()};
                      keep(qsizetype(build_bible_tree(*kjv).size()));
                  }),
                  .goal = Goal::absolute(300)});

    // Registers one passage as a row whose measure and floor share a single window. The optional
    // starts empty, so nothing opens at registration; whichever of the two runs first opens the
    // window and later samples reuse it.
    const auto parallel_row = [&registry, &s](const QString &key, const QString &name,
                                              ParallelPassage passage, double goal) {
        const auto window = std::make_shared<std::optional<ParallelWindow>>();
        const auto prepare = [window, &s] {
            if (!s.has_file(u"WEB.json"_s))
                throw Skip{u"WEB.json is missing (the importer writes it with --defaults)"_s};
            if (!*window) {
                *window = open_parallel();
                (*window)
                    ->window->findChild<QComboBox *>(u"version2_combo"_s)
                    ->setCurrentText(u"WEB"_s);
            }
        };
        registry.add(
            {.key = key,
             .name = name,
             .measure =
                 [window, prepare, passage] {
                     // Opening the window and choosing WEB happen here, before the clock starts,
                     // so the first sample is not charged for them.
                     prepare();
                     const ParallelWindow &w = **window;
                     return timed([&] {
                         if (passage.view == ParallelPassage::View::Book)
                             w.app()->load_passage_for_book(passage.book);
                         else
                             w.app()->load_passage_for_chapter(passage.book, passage.chapter);
                         // Both columns are settled inside the timed part; without this, layout
                         // still pending after the load would be missed, which matters most for a
                         // whole book.
                         settle(w.column(1));
                         settle(w.column(2));
                     })();
                 },
             .floor =
                 [window, prepare, passage] {
                     prepare();
                     // Reading the files and building the HTML is done before two_views_floor()
                     // starts its clock, so the floor holds only Qt's own work on that text.
                     const auto kjv = load_json(u"KJV"_s);
                     const auto web = load_json(u"WEB"_s);
                     if (!kjv || !web)
                         throw Skip{u"KJV or WEB could not be read"_s};
                     const HighlightColors colors{u"#4a4a2a"_s, u"white"_s};
                     const QString family = (**window).app()->font_family();
                     return two_views_floor(
                         parallel_column(**kjv, passage, u"KJV"_s, {}, colors, family).html,
                         parallel_column(**web, passage, u"WEB"_s, {}, colors, family).html);
                 },
             .goal = Goal::absolute(goal)});
    };
    parallel_row(u"parallel_chapter"_s, u"parallel Bible: John 3 in KJV and WEB, laid out"_s,
                 {ParallelPassage::View::Chapter, u"John"_s, 3}, 100);
    // A whole-book passage leaves the chapter at its default, because the measure branches on the
    // view and passes on only the book.
    parallel_row(u"parallel_psalms"_s, u"parallel Bible: Psalms in KJV and WEB, laid out"_s,
                 {ParallelPassage::View::Book, u"Psalms"_s}, 800);
}

} // namespace orvane::bench
