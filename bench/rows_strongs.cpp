// The search by Strong's number on the imported KJV_Strongs.json, against a direct count of the
// tag over the same verse texts; the same searches and a tagged chapter in the reader's view; and
// the entry under the pointer over a tagged word.

#include "reader/widgets/main_window.h"
#include "bench_rows.h"
#include "reference/strongs_lookup.h"
#include "scripture/passage_search.h"
#include "scripture/version_reader.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolTip>

#include <memory>

using namespace Qt::StringLiterals;

namespace orvane::bench {

namespace {

// One copy of this is shared, through a shared_ptr, by the rows that search the verses directly.
// kjv_strongs fills it at the first row that asks: a read that works leaves the verses, and one
// that fails leaves its message. Neither set means that no attempt has been made yet.
struct TaggedVersion
{
    std::optional<VerseList> verses;
    QString error;
};

// Read once for every row; Skip when the file is not there.
const VerseList &kjv_strongs(Session &s, const std::shared_ptr<TaggedVersion> &version)
{
    // A failure is kept as well as a success, so when the file is missing the second search row
    // skips with the same message and does not look again.
    if (!version->verses && version->error.isEmpty()) {
        if (!s.has_file(u"KJV_Strongs.json"_s)) {
            version->error = u"no KJV_Strongs.json in the data folder (run orvane-import)"_s;
        } else {
            VersionReadOptions options;
            options.directory = s.data_dir();
            LoadResult<VerseList> read = read_version_file(u"KJV_Strongs"_s, options);
            if (read)
                version->verses = std::move(*read);
            else
                version->error = read.error_message();
        }
    }
    if (!version->verses)
        throw Skip{version->error};
    // The reference points into the shared TaggedVersion, so it holds as long as a shared_ptr to
    // it does. The row lambdas each keep their own copy of that pointer.
    return *version->verses;
}

// The verses whose text holds the tag, found by a substring scan: what any search must read.
int direct_count(const VerseList &verses, const QString &tag)
{
    // A verse counts once however often the tag stands in it, so the total compares with the
    // number of verses a search finds and not with the number of tagged words.
    int count = 0;
    for (const Verse &verse : verses)
        count += verse.text.contains(tag) ? 1 : 0;
    return count;
}

void add_search_row(Registry &registry,
                    Session &s,
                    const std::shared_ptr<TaggedVersion> &version,
                    const QString &typed,
                    double goal)
{
    // On the heap because the row's lambdas run after this function has returned. The -1 means
    // "not run yet", which a real count cannot be, as a search that finds nothing gives 0.
    const auto found = std::make_shared<std::pair<int, int>>(-1, -1); // search, direct count
    // Dereferenced at once, so the typed text must be one that strongs_query accepts. The callers
    // pass the literals G26 and H430.
    const StrongsNumber number = *strongs_query(typed);
    // The braces are part of what is scanned for. With the key G26 the tag is {G26}, and the
    // closing brace keeps a longer number such as {G2600} from being counted too.
    const QString tag = u'{' + number.key() + u'}';
    registry.add(
        {.key = u"strongs_search_"_s + number.key().toLower(),
         .name =
             u"search by Strong's number %1 in KJV_Strongs, verses and tagged words"_s.arg(typed),
         .measure =
             [&s, version, number, found] {
                 // The verses are fetched before the clock starts, so the first run does not carry
                 // the reading of the file. The timed call returns a callable, and the empty
                 // parentheses after it run it at once and give the milliseconds.
                 const VerseList &verses = kjv_strongs(s, version);
                 return timed([&verses, number, found] {
                     const StrongsSearchResult result =
                         search_by_strongs(verses, u"KJV_Strongs"_s, number);
                     found->first = int(result.verses.size());
                 })();
             },
         .floor =
             [&s, version, tag, found] {
                 // The same verse list as the measured search reads, again fetched outside the
                 // timed part, so the two figures differ by the work of the search alone.
                 const VerseList &verses = kjv_strongs(s, version);
                 return timed(
                     [&verses, tag, found] { found->second = direct_count(verses, tag); })();
             },
         .goal = Goal::absolute(goal),
         .note =
             [found] {
                 // Until the measured search has run there is no count to show, and the note stays
                 // empty.
                 if (found->first < 0)
                     return QString();
                 return u"%1 verses; the direct count finds %2"_s.arg(found->first)
                     .arg(found->second);
             }});
}

void require_tagged(Session &s)
{
    // Looked for before the version is asked of the session, so a missing file skips the row with
    // a hint on how to get it.
    if (!s.has_file(u"KJV_Strongs.json"_s))
        throw Skip{u"no KJV_Strongs.json in the data folder (run orvane-import)"_s};
    s.ensure_version(u"KJV_Strongs"_s);
}

// The reader on KJV_Strongs with John 3:16 shown, its tooltip hidden and the pointer off the
// words, so the next move onto a word shows a new one.
void john_3_16_tagged(Session &s)
{
    require_tagged(s);
    QPlainTextEdit *view = reader_view(s.reader());
    // The phrase being in the document stands for the verse being on show. On a repeated run the
    // search is then left out, and the pointer and tooltip alone are reset.
    if (view->document()->find(u"so loved"_s).isNull())
        s.fill_view(u"John 3:16"_s, search_step(u"John 3:16"_s));
    // A made-up move to the corner of the viewport; the real pointer stays where it is. The event
    // wants the position both in the viewport's own coordinates and on the screen.
    QMouseEvent away(QEvent::MouseMove, QPointF(1, 1), view->viewport()->mapToGlobal(QPointF(1, 1)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &away);
    // A tooltip may go away on a timer, so the event loop has to run here, for at most 5 seconds.
    // An old tip still on screen could be taken for the new one, since hover_to_tooltip_painted
    // accepts a visible tip label whatever its text.
    QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000);
}

} // namespace

// Sends a mouse move onto the first occurrence of the word in the reader's view and times it until
// the tooltip is painted. The tooltip has to be made while the event is being handled, because the
// top-level windows are looked through straight afterwards. A word that is not shown, or one
// without a tooltip, skips the row.
double hover_to_tooltip_painted(BibleReaderApp &reader, const QString &word)
{
    QPlainTextEdit *view = reader_view(reader);
    QTextCursor cursor = view->document()->find(word);
    if (cursor.isNull())
        throw Skip{u"\"%1\" is not shown"_s.arg(word)};
    // One character into the word: for "loved" the caret stands between the l and the o. At the
    // very start the point would lie on the border with the character before it. Setting the
    // position also drops the selection that find made.
    cursor.setPosition(cursor.selectionStart() + 1);
    const QPoint point = view->cursorRect(cursor).center();
    // Started after the word has been found and its place worked out, so the figure covers the
    // handling of the move and the painting of the tip.
    const qint64 start = monotonic_ns();
    QMouseEvent move(QEvent::MouseMove, point, view->viewport()->mapToGlobal(point), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    // Qt's tooltip label is a private class, so it can be known only by its class name. A label
    // may exist while hidden, hence the check that it is visible.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->isVisible())
            return ms_until_painted(widget, start);
    }
    throw Skip{u"no tooltip over \"%1\""_s.arg(word)};
}

void add_strongs_rows(Registry &registry, Session &session)
{
    Session &s = session;
    const auto version = std::make_shared<TaggedVersion>();
    add_search_row(registry, session, version, u"G26"_s, 20);
    // Thousands of verses: the whole result within the first screen's time.
    add_search_row(registry, session, version, u"H430"_s, 50);

    // The same searches typed into the reader over KJV_Strongs, the found words drawn.
    registry.add(
        {.key = u"strongs_search_g26_shown"_s,
         .name = u"G26 typed into the reader on KJV_Strongs, verses with their words drawn found, view filled"_s,
         .measure = timed([&s] { s.fill_view(u"the search"_s, search_step(u"G26"_s)); },
                          [&s] { require_tagged(s); }),
         .goal = Goal::absolute(20)});
    // Both H430 rows take the same path and differ in the moment they report. The pointer to
    // member picks the field of the fill's result, and to_end says whether the run goes on to the
    // end of the text.
    const auto h430 = [&s](double Session::BackgroundFill::*moment, bool to_end) {
        return [&s, moment, to_end] {
            require_tagged(s);
            // Back to the home page first, so each run starts from a view without the verses of
            // the run before. This fill is not part of the figure, which comes from the search
            // below.
            s.fill_view(u"the home page"_s,
                        [](BibleReaderApp &r) { r.model().display_book_list(); });
            const Session::BackgroundFill fill =
                s.fill_view_in_background(u"the search"_s, search_step(u"H430"_s), to_end);
            return fill.*moment;
        };
    };
    registry.add({.key = u"strongs_search_h430_first_screen"_s,
                  .name = u"H430 typed into the reader on KJV_Strongs, first screen painted"_s,
                  .measure = h430(&Session::BackgroundFill::first_screen_ms, false),
                  .goal = Goal::absolute(50)});
    registry.add(
        {.key = u"strongs_search_h430_end_reachable"_s,
         .name = u"H430 typed into the reader on KJV_Strongs, Ctrl+End at the first screen, end painted"_s,
         .measure = h430(&Session::BackgroundFill::end_shown_ms, true),
         .goal = Goal::absolute(500)});

    // The words and their marks cost little beside the plain text of the same chapter.
    const auto chapter_in = [&s](const QString &version) {
        // The first lambda is timed. The second prepares each run outside the clock: the version
        // chosen and the home page on show, so that the chapter is really drawn anew.
        return timed(
            [&s] {
                s.fill_view(u"John 3"_s,
                            [](BibleReaderApp &r) { r.model().display_passage(u"John"_s, 3); });
            },
            [&s, version] {
                // Asked for the plain KJV as well, so without the tagged file the floor skips just
                // as the measured side does. The next line then moves the reader to the version
                // wanted.
                require_tagged(s);
                s.ensure_version(version);
                s.fill_view(u"the home page"_s,
                            [](BibleReaderApp &r) { r.model().display_book_list(); });
            });
    };
    registry.add({.key = u"strongs_chapter_tagged"_s,
                  .name = u"John 3 of KJV_Strongs shown (numbers hidden)"_s,
                  .measure = chapter_in(u"KJV_Strongs"_s),
                  .floor = chapter_in(u"KJV"_s),
                  .goal = Goal::ratio(1.2)});

    registry.add({.key = u"strongs_hover"_s,
                  .name = u"pointer onto a tagged word (John 3:16, loved), tooltip painted, lexicons read"_s,
                  .measure =
                      [&s] {
                          john_3_16_tagged(s);
                          // Called for its effect: the lexicons are in memory before the pointer
                          // moves, and the row measures a hover without their reading. The row
                          // after this one takes that cost in.
                          strongs_lexicons();
                          return hover_to_tooltip_painted(s.reader(), u"loved"_s);
                      },
                  .goal = Goal::absolute(16)});
    // A fresh process: the lexicons are read once in a run.
    registry.add({.key = u"strongs_first_hover"_s,
                  .name = u"first pointer onto a tagged word after start: KJV_Strongs chosen, John 3:16 searched, pointer moved at once after the paint, tooltip painted"_s,
                  .measure = [&s] { return s.run_child(u"strongs-first-hover"_s); },
                  .goal = Goal::absolute(150),
                  .repetitions = 5,
                  .warm_up = false});
}

} // namespace orvane::bench
