// The windows over the user's own records, filled as a long-time user's files fill them:
// Jotwell's list and grid, the Bookmark Manager's filter as the user types, the trainer opening.

#include "bench_rows.h"
#include "common/app_paths.h"
#include "records/bookmark_store.h"
#include "records/card_store.h"
#include "records/notes_file.h"
#include "records/widgets/bookmark_manager.h"
#include "records/widgets/memorization_trainer.h"
#include "records/widgets/note_app.h"
#include "records/widgets/note_grid.h"
#include "scripture/version_catalog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace orvane::bench {

namespace {

// These counts size the fixtures and also check what a window read back from them. The row names
// and keys spell the numbers out, so they must change together.
constexpr int note_count = 500;
constexpr int bookmark_count = 1000;
constexpr int card_count = 1000;

// Book, chapter and verse move at different paces. For i = 70 the chapter is 1 + (70 / 66) % 4 = 2
// and the verse 1 + 70 % 25 = 21. Chapters stay within 1 to 4, verses within 1 to 25. With 66
// books a reference comes back only after 6600 steps, so 1000 records get 1000 different ones.
QString spread_reference(int i)
{
    return u"%1 %2:%3"_s.arg(BOOK_ORDER[i % BOOK_ORDER.size()])
        .arg(1 + (i / 66) % 4)
        .arg(1 + i % 25);
}

QByteArray notes_bytes()
{
    std::vector<Note> notes;
    const QDateTime created(QDate(2023, 1, 2), QTime(8, 0));
    // A note comes 90 minutes after the one before, so the last, i = 499, lies a little over 31
    // days after the first. The fixed start gives the same notes on any day.
    for (int i = 0; i < note_count; ++i)
        notes.push_back({u"Study note %1 on %2"_s.arg(i + 1).arg(spread_reference(i)),
                         u"%1: what the passage says, what it meant then and what it asks now.\n"
                         "Compare the cross references and the commentary before the next "
                         "reading."_s.arg(spread_reference(i)),
                         created.addSecs(i * 5400)});
    return notes_document(notes);
}

QByteArray bookmarks_bytes()
{
    std::vector<Bookmark> bookmarks;
    const QDateTime created(QDate(2024, 3, 1), QTime(9, 30));
    for (int i = 0; i < bookmark_count; ++i) {
        const bool annotated = i % 10 == 0;
        bookmarks.push_back(
            make_bookmark(spread_reference(i), annotated ? u"faith, grace"_s : QString(),
                          annotated ? u"Read again."_s : QString(), created.addSecs(i * 3600)));
    }
    return bookmarks_to_json(bookmarks);
}

QByteArray cards_bytes()
{
    std::vector<Card> cards;
    const QDate today = QDate::currentDate();
    // Odd cards get today. Even ones go back i % 30 days: card 28 gets 28 days ago, card 30 gets
    // today again. No card gets a date in the future, whatever the day of the run.
    for (int i = 0; i < card_count; ++i)
        // Half of them due today, so the due list is long as well.
        cards.push_back(make_card(spread_reference(i),
                                  u"For God so loved the world, that he gave his only begotten "
                                  "Son."_s,
                                  today.addDays(i % 2 ? 0 : -(i % 30))));
    return cards_to_json(cards);
}

// What the rows share: a window opened for one sample can serve later ones. Members are destroyed
// in reverse order, so the windows go first and the folder with their files last; keep the folder
// on top.
struct RecordWindowsBench
{
    QTemporaryDir folder;
    std::unique_ptr<NoteApp> jotwell;
    std::unique_ptr<NoteApp> fresh_jotwell; // a window whose grid is not drawn yet
    std::unique_ptr<BookmarkManager> bookmarks;
};

// Delivers what is already posted, such as layout requests, then handles the waiting events.
// Called before a clock starts, it keeps leftover setup work out of the time; called inside a
// timed body, it brings the deferred drawing into it.
void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace

void add_record_window_rows(Registry &registry, Session &session)
{
    // The row lambdas run after this function has returned. They reach the Session by reference,
    // so the caller must keep it alive as long as the rows; the bench lives until the last lambda
    // holding it is gone.
    Session &s = session;
    const auto bench = std::make_shared<RecordWindowsBench>();
    // The record files are written and KJV linked in at the first sample.
    const auto ready = [&s, bench] {
        const QDir dir(bench->folder.path());
        // The notes file stands for the whole fixture: once it exists nothing is written again, so
        // rows can call this before a sample at little cost.
        if (QFile::exists(dir.filePath(notes_file_name())))
            return;
        if (s.has_file(u"KJV.json"_s))
            QFile::link(s.data_file(u"KJV.json"_s), dir.filePath(u"KJV.json"_s));
        const std::pair<QString, QByteArray> files[] = {
            {notes_file_name(), notes_bytes()},
            {bookmarks_file_name(), bookmarks_bytes()},
            {cards_file_name(), cards_bytes()},
        };
        for (const auto &[name, bytes] : files) {
            QFile out(dir.filePath(name));
            if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
                throw Skip{u"could not write the %1 fixture"_s.arg(name)};
        }
    };
    // Opens Jotwell over the fixture into `slot`, shown, having read every note.
    const auto open_into = [&s, bench](std::unique_ptr<NoteApp> &slot) {
        // read_notes_file takes no path, so it has to run while this scope points the program's
        // files at the fixture folder.
        const BasePathScope scope(bench->folder.path(), s.work_dir());
        slot = std::make_unique<NoteApp>(ToolContext{}, read_notes_file());
        slot->show();
        settle();
        if (slot->notes().size() != note_count)
            throw Skip{u"Jotwell read %1 of %2 notes"_s.arg(slot->notes().size()).arg(note_count)};
    };
    // Opens the shared window at the first call and hands back the same one afterwards. The
    // helpers are captured by copy, as the locals they come from are gone when a row runs.
    const auto jotwell = [bench, ready, open_into]() -> NoteApp & {
        ready();
        if (!bench->jotwell)
            open_into(bench->jotwell);
        return *bench->jotwell;
    };
    // Runs `body` on Jotwell in the given view; switching to it is not counted.
    const auto in_view = [&s, bench, jotwell](bool grid) {
        return timed(
            [bench, grid] {
                NoteApp &window = *bench->jotwell;
                if (window.grid_mode() != grid)
                    throw Skip{u"Jotwell is not in the view to measure"_s};
                window.display_notes();
                // Inside the timed body, so layout and painting that display_notes leaves to the
                // event loop count too.
                settle();
            },
            [&s, bench, jotwell, grid] {
                NoteApp &window = jotwell();
                const BasePathScope scope(bench->folder.path(), s.work_dir());
                // toggle_view flips whatever is shown, so the mode is checked first; rows share
                // this window and may have left it in either view.
                if (window.grid_mode() != grid)
                    window.toggle_view();
                settle();
            });
    };

    // A redraw with the grid shown, as after an update or a theme change: every note given to
    // the grid again and the grid painted.
    registry.add({.key = u"jotwell_grid_500"_s,
                  .name = u"Jotwell: grid of 500 notes redrawn and painted"_s,
                  .measure =
                      [&s, bench, jotwell] {
                          NoteApp &window = jotwell();
                          const BasePathScope scope(bench->folder.path(), s.work_dir());
                          if (!window.grid_mode())
                              window.toggle_view();
                          // Finishes the work of the switch before the clock starts, so the time
                          // holds the redraw alone.
                          settle();
                          const qint64 start = monotonic_ns();
                          window.display_notes();
                          return ms_until_painted(window.grid_view()->viewport(), start);
                      },
                  .goal = Goal::absolute(300)});
    // "Grid View" pressed on a window that showed the list only, until the grid's first screen
    // is painted.
    const auto fresh_window = [bench, ready, open_into] {
        ready();
        // The old window goes before the new one is made; assigning over it in open_into would
        // keep both alive while the new one is built.
        bench->fresh_jotwell.reset();
        open_into(bench->fresh_jotwell);
    };
    // Needs fresh_window right before it: the window must still show the list, or toggle_view
    // would leave the grid instead of opening it.
    const auto grid_shown = [bench] {
        const qint64 start = monotonic_ns();
        bench->fresh_jotwell->toggle_view();
        return ms_until_painted(bench->fresh_jotwell->grid_view()->viewport(), start);
    };
    registry.add({.key = u"jotwell_grid_first_screen"_s,
                  .name = u"Jotwell: grid of 500 notes, first screen painted from the list view"_s,
                  .measure =
                      [fresh_window, grid_shown] {
                          fresh_window();
                          return grid_shown();
                      },
                  .goal = Goal::absolute(100)});
    // Every card on the screen once: the grid shown, then paged down to its end, each page
    // painted. The floor makes the same cards as framed boxes of labels, all at once, as the
    // grid once did: drawing every card must cost well under what making them cost.
    registry.add(
        {.key = u"jotwell_grid_every_card"_s,
         .name = u"Jotwell: grid of 500 notes shown and paged to its end, every card painted"_s,
         .measure =
             [bench, fresh_window, grid_shown] {
                 fresh_window();
                 double ms = grid_shown();
                 NoteGridView *grid = bench->fresh_jotwell->grid_view();
                 // Each page from its key press to its paint; not the harness's waits between.
                 QScrollBar *bar = grid->verticalScrollBar();
                 // setValue stops at the maximum, so the last step may be shorter than a page.
                 // With a maximum of 1000 and a page step of 430 the bar goes 0, 430, 860, 1000. A
                 // grid that fits on one screen has a maximum of 0 and skips the loop.
                 while (bar->value() < bar->maximum()) {
                     const qint64 start = monotonic_ns();
                     bar->setValue(bar->value() + bar->pageStep());
                     ms += ms_until_painted(grid->viewport(), start);
                 }
                 // visualRect is in viewport coordinates, so the test holds when at least part of
                 // card 499 is on the screen. Without it a grid that stopped short would report
                 // too small a time.
                 const QModelIndex last = grid->cards()->card_index(note_count - 1);
                 if (!grid->viewport()->rect().intersects(grid->visualRect(last)))
                     throw Skip{u"the last card was not reached"_s};
                 return ms;
             },
         .floor =
             [] {
                 // As many framed boxes of two word-wrapped labels in a grid of three columns,
                 // under one style sheet, shown and painted.
                 QScrollArea area;
                 area.setWidgetResizable(true);
                 area.resize(880, 430);
                 // Shown empty and settled first, so opening the window is not part of the floor;
                 // making, styling and laying out the boxes is.
                 area.show();
                 settle();
                 const qint64 start = monotonic_ns();
                 auto *grid = new QWidget;
                 grid->setStyleSheet(u"QFrame#box { background-color: #3d4a5a; color: white;"
                                     " border: 1px solid #4a5568; }"
                                     "QFrame#box QLabel { color: white; border: none; }"_s);
                 auto *layout = new QGridLayout(grid);
                 layout->setSpacing(10);
                 for (int i = 0; i < note_count; ++i) {
                     auto *box = new QFrame(grid);
                     // The style sheet's QFrame#box selector matches this object name; without it
                     // the boxes get neither frame nor colours.
                     box->setObjectName(u"box"_s);
                     box->setMinimumHeight(120);
                     box->setMaximumHeight(150);
                     auto *column = new QVBoxLayout(box);
                     for (const QString &text :
                          {u"Study note %1 on %2"_s.arg(i + 1).arg(spread_reference(i)),
                           u"%1: what the passage says, what it meant then and what it "
                           "asks..."_s.arg(spread_reference(i))}) {
                         auto *label = new QLabel(text, box);
                         label->setWordWrap(true);
                         column->addWidget(label);
                     }
                     column->addStretch();
                     // Filled row by row: box 499 lands in row 166, column 1. At 120 pixels or
                     // more for a row, the 167 rows are over 20,000 pixels tall, far beyond the
                     // 430 of the area.
                     layout->addWidget(box, i / 3, i % 3);
                 }
                 area.setWidget(grid);
                 return ms_until_painted(grid, start);
             },
         .goal = Goal::ratio(0.5)});
    // One note added with the grid shown: the card painted, the file written.
    registry.add({.key = u"jotwell_grid_add"_s,
                  .name = u"Jotwell: a note added to the grid of 500, painted and saved"_s,
                  .measure =
                      [&s, bench, ready, open_into] {
                          ready();
                          // Unlike fresh_window, this keeps a window that is already open, so the
                          // added notes pile up over the samples: 501 after the first, 502 after
                          // the second.
                          if (!bench->fresh_jotwell)
                              open_into(bench->fresh_jotwell);
                          NoteApp &window = *bench->fresh_jotwell;
                          if (!window.grid_mode())
                              window.toggle_view();
                          settle();
                          // Found by type and object name. findChild returns null when nothing
                          // matches, and the result is used at once, so renaming the field in the
                          // window breaks this row.
                          window.findChild<QLineEdit *>(u"title_input"_s)
                              ->setText(u"Added while the grid is shown"_s);
                          window.findChild<QTextEdit *>(u"content_input"_s)
                              ->setPlainText(u"Romans 8:28 and what it asks of me today."_s);
                          // add_note writes the notes file, so the scope must be in place for the
                          // write to go to the fixture folder.
                          const BasePathScope scope(bench->folder.path(), s.work_dir());
                          const qint64 start = monotonic_ns();
                          window.add_note();
                          return ms_until_painted(window.grid_view()->viewport(), start);
                      },
                  .goal = Goal::absolute(300)});
    registry.add({.key = u"jotwell_list_500"_s,
                  .name = u"Jotwell: list of 500 notes drawn"_s,
                  .measure = in_view(false),
                  .goal = Goal::absolute(50)});

    // A keystroke in the filter: "jo" becomes "joh" (the list refilled, the preview updated).
    registry.add(
        {.key = u"bookmark_manager_keystroke"_s,
         .name = u"Bookmark Manager: a keystroke in the filter, 1,000 bookmarks"_s,
         .measure = timed(
             [bench] {
                 bench->bookmarks->findChild<QLineEdit *>(u"search_input"_s)->setText(u"joh"_s);
                 settle();
             },
             [&s, bench, ready] {
                 ready();
                 const BasePathScope scope(bench->folder.path(), s.work_dir());
                 if (!bench->bookmarks) {
                     bench->bookmarks = std::make_unique<BookmarkManager>(ToolContext{});
                     bench->bookmarks->show();
                     if (bench->bookmarks->bookmarks().size() != bookmark_count)
                         throw Skip{u"the manager read %1 of %2 bookmarks"_s
                                        .arg(bench->bookmarks->bookmarks().size())
                                        .arg(bookmark_count)};
                 }
                 // Puts the field back before a sample. Setting "joh" over "joh" would emit no
                 // textChanged, and from the second sample on nothing would be filtered.
                 bench->bookmarks->findChild<QLineEdit *>(u"search_input"_s)->setText(u"jo"_s);
                 settle();
             }),
         .goal = Goal::absolute(10),
         .note = [bench] {
             // Empty when no window was opened. Otherwise it counts the list as it stands, with
             // "joh" the last text set once a sample has run.
             return bench->bookmarks
                        ? u"%1 bookmarks match \"joh\""_s.arg(
                              bench->bookmarks->findChild<QListWidget *>(u"bookmark_list"_s)
                                  ->count())
                        : QString();
         }});

    registry.add({.key = u"trainer_open_1000"_s,
                  .name = u"Memorization Trainer opened and shown, 1,000 cards"_s,
                  .measure =
                      [&s, bench, ready] {
                          ready();
                          const BasePathScope scope(bench->folder.path(), s.work_dir());
                          std::size_t read = 0;
                          // The window lives inside the timed body, so a new one is made for a
                          // sample and its destruction counts too. The card count is carried out
                          // by reference, as the window is gone when it is checked.
                          const double ms = timed([&read] {
                              MemorizationTrainer window{ToolContext{}};
                              window.show();
                              settle();
                              read = window.cards().size();
                          })();
                          if (read != card_count)
                              throw Skip{
                                  u"the trainer read %1 of %2 cards"_s.arg(read).arg(card_count)};
                          return ms;
                      },
                  .goal = Goal::absolute(300)});
}

} // namespace orvane::bench
