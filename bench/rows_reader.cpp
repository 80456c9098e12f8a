// The reader's rows: start-up, memory, loading, searching and showing, each through the real
// window with its view filled.

#include "reader/widgets/main_window.h"
#include "bench_rows.h"

#include <QLineEdit>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace orvane::bench {

namespace {

// Registers the reader's rows and defines search_step and keep, which other rows can use too. Rows
// for showing and searching drive the Session's one real window: an untimed setup brings it to
// KJV, then fill_view runs a step that acts on the model or the search box. Start-up and memory
// rows take their figure from run_probe or run_child instead. Where a row has a floor, it does a
// smaller job of the same kind, such as a bare parse, a scan of lowered text or, in BookFloor, a
// plain view. BookFloor needs prepare() before each show().
std::vector<const Verse *> book_verses(const BibleReaderApp &reader, const QString &book)
{
    std::vector<const Verse *> verses;
    for (const Verse &verse : reader.model().verses()) {
        // Pointers into the model's own list, not copies: they hold only while that list stays in
        // place.
        if (verse.book_name == book)
            verses.push_back(&verse);
    }
    // Verses compare by chapter, then by number: 3:16, 3:17, 4:1. Equal pairs keep the order they
    // have in the model.
    std::stable_sort(verses.begin(), verses.end(), [](const Verse *a, const Verse *b) {
        return std::pair(a->chapter, a->verse) < std::pair(b->chapter, b->verse);
    });
    return verses;
}

// The least Qt does to show the same whole book: its heading and one paragraph a verse (the
// reference in bold, a line break, the text), put in with a cursor in one go, without shaping,
// as the reader lays out Latin text, into a bare plain-text view of the reader's size and font,
// and painted.
class BookFloor
{
public:
    explicit BookFloor(QString book_name) : book(std::move(book_name)) {}

    // Not timed: the verses picked, the view made like the reader's, the last document freed.
    void prepare(Session &s)
    {
        // KJV has to be loaded before the verses are picked, as they come from the reader's model.
        s.ensure_version(u"KJV"_s);
        const QPlainTextEdit *reader = reader_view(s.reader());
        // An empty list means not picked yet; later samples reuse the list.
        if (verses.empty())
            verses = book_verses(s.reader(), book);
        view.setFont(reader->font());
        view.resize(reader->viewport()->size());
        view.show();
        // Frees the document that the last show() replaced, so its cost stays out of the timed
        // part.
        previous.reset();
    }

    void show()
    {
        auto document = std::make_unique<QTextDocument>();
        // QPlainTextEdit accepts only a document with this kind of layout, so it is set before
        // setDocument() is called.
        document->setDocumentLayout(new QPlainTextDocumentLayout(document.get()));
        document->setDefaultFont(view.font());
        // Without this, the insertions would also be recorded for undo.
        document->setUndoRedoEnabled(false);
        QTextCharFormat text;
        text.setFontStyleStrategy(QFont::PreferNoShaping);
        QTextCharFormat bold = text;
        bold.setFontWeight(QFont::Bold);
        QTextCursor cursor(document.get());
        // One edit block spans the whole build, so the layout is told of the change once at the
        // end and not after each insertion.
        cursor.beginEditBlock();
        QFont heading_font = view.font();
        heading_font.setBold(true);
        // pointSizeF() is -1 for a font set in pixels, so the doubling uses the unit the font has:
        // 12 pt becomes 24 pt, 16 px becomes 32 px.
        if (heading_font.pointSizeF() > 0)
            heading_font.setPointSizeF(heading_font.pointSizeF() * 2);
        else
            heading_font.setPixelSize(heading_font.pixelSize() * 2);
        QTextCharFormat heading = text;
        heading.setFont(heading_font);
        cursor.insertText(book, heading);
        // Breaks the line inside the paragraph, so a verse stays one block. The document ends up
        // with one block more than there are verses, the extra one being the heading.
        const QString line_break(QChar::LineSeparator);
        for (const Verse *verse : verses) {
            cursor.insertBlock();
            cursor.insertText(
                u"%1 %2:%3"_s.arg(verse->book_name).arg(verse->chapter).arg(verse->verse), bold);
            cursor.insertText(line_break + verse->text, text);
        }
        cursor.endEditBlock();
        // The view does not take ownership, so the document has to live on in `shown`.
        view.setDocument(document.get());
        settle_view(&view);
        // The view has already moved to the new document, so the old one can be set aside.
        // `previous` is empty here because prepare() cleared it, so this move frees no document
        // within the time.
        previous = std::move(shown);
        shown = std::move(document);
    }

private:
    QString book;
    std::vector<const Verse *> verses;
    // The one shown and the one it replaced, freed untimed before the next sample; declared
    // before the view, which goes first.
    std::unique_ptr<QTextDocument> shown;
    std::unique_ptr<QTextDocument> previous;
    QPlainTextEdit view;
};

// The floor of a keyword search: a plain substring scan, so "love" also hits "beloved". An empty
// query would hit every verse.
qsizetype lowered_hits(Session &session, const QString &query)
{
    const QString needle = query.toLower();
    // Indices are gathered, not just counted, so the floor includes building a result list.
    std::vector<qsizetype> hits;
    const std::vector<QString> &texts = session.lowered_kjv();
    for (size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].contains(needle))
            hits.push_back(qsizetype(i));
    }
    return qsizetype(hits.size());
}

} // namespace

void add_reader_rows(Registry &registry, Session &session)
{
    Session &s = session;
    // Every display and search is timed on KJV until the view is laid out and painted.
    const auto shown_on_kjv = [&s](const QString &what,
                                   std::function<void(BibleReaderApp &)> step) {
        // The second argument is the setup, run before the body and left out of the time.
        return timed([&s, what, step] { s.fill_view(what, step); },
                     [&s] { s.ensure_version(u"KJV"_s); });
    };
    // Called only within this function, so its own captures by reference hold. The lambdas stored
    // in the row copy `query`, because the argument is gone by the time they run.
    const auto keyword_row = [&](const QString &key, const QString &query, double goal_ms) {
        registry.add({.key = key,
                      .name = u"keyword search \"%1\", view filled"_s.arg(query),
                      .measure = shown_on_kjv(u"the search"_s, search_step(query)),
                      .floor = timed([&s, query] { keep(lowered_hits(s, query)); },
                                     [&s] { s.lowered_kjv(); }),
                      .goal = Goal::absolute(goal_ms),
                      .note = [&s, query] {
                          return u"%1 verses match"_s.arg(lowered_hits(s, query));
                      }});
    };

    // Each sample is a fresh process, the real window and the bare one taking turns.
    registry.add({.key = u"startup"_s,
                  .name = u"start-up to the painted main window"_s,
                  .measure = [&s] { return s.run_probe(u"orvane-bench-reader"_s, u"startup"_s); },
                  .floor = [&s] { return s.run_probe(u"orvane-bench-bare"_s, u"startup"_s); },
                  .goal = Goal::ratio(1.3)});
    registry.add({.key = u"startup_home_page"_s,
                  .name = u"start-up to the home page painted"_s,
                  .measure = [&s] { return s.run_probe(u"orvane-bench-reader"_s, u"home-page"_s); },
                  .floor = [&s] { return s.run_probe(u"orvane-bench-home-floor"_s, {}); },
                  .goal = Goal::absolute(200)});

    registry.add(
        {.key = u"load_kjv"_s,
         .name = u"load KJV (read, parse, verse list, tree)"_s,
         .measure = timed([&s] { s.load_version(u"KJV"_s); }),
         .floor = timed([&s] { keep(simdjson_records(s.data_file(u"KJV.json"_s)).size()); }),
         .goal = Goal::ratio(2)});

    keyword_row(u"search_love"_s, u"love"_s, 20);
    keyword_row(u"search_the"_s, u"the"_s, 500);

    // The same search as the user lives it: back in the event loop, the first screen is painted
    // and the rest goes into the view in timer steps, the window answering input between them.
    const auto in_background = [&s](double Session::BackgroundFill::*moment, bool to_end) {
        return [&s, moment, to_end] {
            s.ensure_version(u"KJV"_s);
            // Puts the home page in the view first, so each sample starts from the same view and
            // not from the last search's result.
            s.fill_view(u"the home page"_s, [](BibleReaderApp &r) { r.model().display_book_list(); });
            const Session::BackgroundFill fill =
                s.fill_view_in_background(u"the search"_s, search_step(u"the"_s), to_end);
            return fill.*moment;
        };
    };
    registry.add({.key = u"search_the_first_screen"_s,
                  .name = u"keyword search \"the\", first screen painted"_s,
                  .measure = in_background(&Session::BackgroundFill::first_screen_ms, false),
                  .goal = Goal::absolute(50)});
    registry.add({.key = u"search_the_longest_event"_s,
                  .name = u"keyword search \"the\", longest event while the rest goes in"_s,
                  .measure = in_background(&Session::BackgroundFill::longest_stall_ms, false),
                  .goal = Goal::absolute(50)});
    registry.add({.key = u"search_the_laid_out"_s,
                  .name = u"keyword search \"the\", whole result in the view by the event loop"_s,
                  .measure = in_background(&Session::BackgroundFill::laid_out_ms, false),
                  .goal = Goal::absolute(500)});
    registry.add({.key = u"search_the_end_reachable"_s,
                  .name = u"keyword search \"the\", Ctrl+End at the first screen, end painted"_s,
                  .measure = in_background(&Session::BackgroundFill::end_shown_ms, true),
                  .goal = Goal::absolute(500)});

    const auto psalms = std::make_shared<BookFloor>(u"Psalms"_s);
    registry.add(
        {.key = u"book_psalms"_s,
         .name = u"whole book Psalms shown"_s,
         .measure =
             shown_on_kjv(u"Psalms"_s, [](BibleReaderApp &r) { r.model().display_book(u"Psalms"_s); }),
         .floor = timed([psalms] { psalms->show(); }, [&s, psalms] { psalms->prepare(s); }),
         .goal = Goal::absolute(100)});

    registry.add({.key = u"chapter_john3"_s,
                  .name = u"John 3 shown"_s,
                  .measure = shown_on_kjv(
                      u"John 3"_s, [](BibleReaderApp &r) { r.model().display_passage(u"John"_s, 3); }),
                  .goal = Goal::absolute(10)});

    registry.add({.key = u"search_john3_16"_s,
                  .name = u"\"John 3:16\" searched"_s,
                  .measure = shown_on_kjv(u"the search"_s, search_step(u"John 3:16"_s)),
                  .goal = Goal::absolute(10)});

    registry.add({.key = u"memory"_s,
                  .name = u"resident memory, KJV loaded, home page shown"_s,
                  .measure = [&s] { return s.run_probe(u"orvane-bench-reader"_s, u"memory"_s); },
                  .floor = [&s] { return s.run_probe(u"orvane-bench-bare"_s, u"memory"_s); },
                  .goal = Goal::above_floor(30),
                  .unit = u"MB"_s,
                  .repetitions = 3,
                  .warm_up = false});

    registry.add({.key = u"memory_the"_s,
                  .name = u"resident memory added by the keyword search \"the\", view filled"_s,
                  .measure = [&s] { return s.run_child(u"memory-the"_s); },
                  .goal = Goal::absolute(25),
                  .unit = u"MB"_s,
                  .repetitions = 3,
                  .warm_up = false});
    registry.add({.key = u"memory_the_repeated"_s,
                  .name = u"resident memory left after five more \"the\" searches, each replaced"_s,
                  .measure = [&s] { return s.run_child(u"memory-the-repeated"_s); },
                  .goal = Goal::absolute(5),
                  .unit = u"MB"_s,
                  .repetitions = 3,
                  .warm_up = false});

    // Both probes start from KJV; the measure also from John 3 shown, the position it keeps.
    const auto from_kjv = [&s](bool at_john_3) {
        return [&s, at_john_3] {
            // Checked before KJV is loaded, so a missing WEB.json ends the sample at once.
            if (!s.has_file(u"WEB.json"_s))
                throw Skip{u"WEB.json is not in %1 (the importer writes it with --defaults)"_s.arg(
                    s.data_dir())};
            // The timed bodies leave WEB in the reader, so KJV has to be brought back before each
            // sample.
            s.ensure_version(u"KJV"_s);
            if (at_john_3)
                s.fill_view(u"John 3"_s,
                            [](BibleReaderApp &r) { r.model().display_passage(u"John"_s, 3); });
        };
    };
    registry.add({.key = u"version_change"_s,
                  .name = u"version change KJV -> WEB keeping John 3"_s,
                  .measure = timed([&s] { s.change_version(u"WEB"_s); }, from_kjv(true)),
                  .floor = timed([&s] { s.load_version(u"WEB"_s); }, from_kjv(false)),
                  .goal = Goal::ratio(1.2)});
}

std::function<void(BibleReaderApp &)> search_step(const QString &query)
{
    // The query is copied into the step, because rows keep the step after the caller's string is
    // gone.
    return [query](BibleReaderApp &reader) {
        // findChild looks by object name, so renaming the field or the button in the window breaks
        // the rows that search.
        reader.findChild<QLineEdit *>(u"search_input"_s)->setText(query);
        // click() emits the button's signal before it returns, so no event loop is needed to set
        // off the search.
        reader.findChild<QPushButton *>(u"search_button"_s)->click();
    };
}

void keep(qsizetype value)
{
    // Reads and writes of a volatile count as visible effects, so the compiler cannot drop the
    // work that produced `value`.
    static volatile qsizetype sink = 0;
    sink = sink + value;
}

} // namespace orvane::bench
