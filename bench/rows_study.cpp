// The study records over the real KJV: the reading plan, the course tracker and the journal.

#include "reader/widgets/main_window.h"
#include "bench_rows.h"
#include "common/app_paths.h"
#include "records/course_content.h"
#include "records/journal_store.h"
#include "records/reading_plan.h"
#include "records/record_file.h"
#include "records/widgets/course_tracker.h"
#include "records/widgets/reading_plan_window.h"
#include "records/widgets/study_journal.h"
#include "themes/theme_manager.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QTextCharFormat>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace orvane::bench {

namespace {

// Also the number of plain rows in the floor of journal_open. The search row expects 143 hits,
// which follows from this number, so the two have to be changed together.
constexpr int journal_entries = 1000;

// Every day of 2024 done, as after a year of reading.
QList<QDate> whole_year()
{
    QList<QDate> days;
    // 2024 is a leap year, so the list has 366 days, and the loop ends when the day becomes 1
    // January 2025.
    for (QDate day(2024, 1, 1); day.year() == 2024; day = day.addDays(1))
        days.append(day);
    return days;
}

void write_file(const QString &path, const QByteArray &bytes)
{
    // Opening for writing alone empties a file that is already there, so a repeated run replaces
    // the data and does not add to it. A failed open or a short write skips the row, as it would
    // otherwise measure other data than its name says. The file is closed when the function
    // returns.
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        throw Skip{u"could not write %1"_s.arg(path)};
}

// Shows `window`, lets the event loop lay it out and paint it, and deletes it; the milliseconds
// from `start_ns` to the end of that paint.
double show_until_painted(QWidget *window, qint64 start_ns)
{
    // Owned from the first line, so the window and its children are deleted even when waiting for
    // the paint throws.
    const std::unique_ptr<QWidget> owned(window);
    window->show();
    return ms_until_painted(window, start_ns);
}

// The user's click on the reader's menu entry `launch` until the window it opens is painted: the
// reader's launcher makes the window (looking the tool up at its first request), registers and
// shows it, and the event loop lays it out and paints it. The window is closed afterwards.
double opened_from_reader(Session &s, QStringView launch, const QString &member)
{
    // Fetched before the clock starts, so whatever it takes to have a reader is not counted as
    // part of opening the window.
    ToolLauncher &launcher = s.reader().launcher();
    const qint64 start = monotonic_ns();
    launcher.open(launch);
    // Taking the window into a unique_ptr deletes it when the function returns, after the time has
    // been worked out, so closing is not in the figure.
    const std::unique_ptr<QWidget> window(launcher.kept_window(member));
    if (!window)
        throw Skip{u"the reader opened no window for %1"_s.arg(launch)};
    return ms_until_painted(window.get(), start);
}

// A tracking file with every fifth lesson ticked.
QByteArray ticked_file()
{
    QByteArray bytes = "<tracked_modifications>";
    // Counts through all the tracks without starting again at each, so lessons 0, 5, 10 and so on
    // of the whole course are ticked. The 42 in the row's name holds for a course of 206 to 210
    // lessons.
    int n = 0;
    for (const CourseTrack &track : course_content()) {
        for (const QString &lesson : track.lessons) {
            // The title is escaped before it goes between the tags, so a lesson with an ampersand
            // or an angle bracket in its name does not break the markup.
            if (n++ % 5 == 0)
                bytes += "<bible_text tracked=\"true\">" + lesson.toHtmlEscaped().toUtf8() +
                         "</bible_text>";
        }
    }
    return bytes + "</tracked_modifications>";
}

QByteArray journal_bytes()
{
    std::vector<JournalEntry> entries;
    for (int i = 0; i < journal_entries; ++i) {
        // The values go round at different lengths, so entries vary but are the same on each run.
        // Entry 45 gets chapter 1 + 45 % 20 = 6 and verse 1 + 45 % 30 = 16, and entry 366 falls on
        // 1 January again. The references need not exist in the book named. Every seventh entry is
        // tagged "family", a word that the titles, the bodies and the other tag do not hold, which
        // is what the search row counts on.
        entries.push_back(make_journal_entry(
            QDate(2024, 1, 1).addDays(i % 366), u"Morning reading %1"_s.arg(i),
            u"%1 %2:%3"_s.arg(BOOK_ORDER[i % BOOK_ORDER.size()]).arg(1 + i % 20).arg(1 + i % 30),
            i % 7 == 0 ? u"prayer, family"_s : u"study"_s,
            u"What the passage says about patience and hope, and what it asks of me today. "
            "A second sentence to give the body the length of a real entry."_s));
    }
    return journal_to_json(entries);
}

} // namespace

// Registers the rows; their work is done later, when the lambdas run. They hold the session by
// reference, so it must outlive them. The rows that need files write them at each run, so none
// depends on another having run before it.
void add_study_rows(Registry &registry, Session &session)
{
    Session &s = session;

    registry.add({.key = u"reading_plan_build"_s,
                  .name = u"reading plan for a year of KJV, version loaded"_s,
                  .measure = timed([] {
                      // A year of 366 days. A plan that cannot be built skips the row, so a quick
                      // failure is not reported as a quick build.
                      const auto plan = build_plan_for_year(u"KJV"_s, 366);
                      if (!plan)
                          throw Skip{plan.error_message()};
                      keep(qsizetype(plan->size()));
                  }),
                  .floor = timed([] {
                      // The floor gets the same version and indexes its chapters, but makes no
                      // plan from them.
                      const auto verses = load_bible_data(u"KJV"_s);
                      if (!verses)
                          throw Skip{verses.error_message()};
                      // Two dereferences: one for the result, one for the pointer it holds. The
                      // size goes to keep so that the work has a use and cannot be optimized away.
                      keep(qsizetype(build_chapter_index(**verses).books().size()));
                  }),
                  .goal = Goal::absolute(20)});

    registry.add({.key = u"reading_plan_open"_s,
                  .name = u"Reading Plan opened on KJV from the reader's menu, painted"_s,
                  .measure = [&s] {
                      // The version is settled before opened_from_reader starts its clock, so a
                      // change of version is not counted as opening the window.
                      s.ensure_version(u"KJV"_s);
                      return opened_from_reader(s, u"open_reading_plan", u"reading_plan_window"_s);
                  },
                  .floor = [] {
                      // The same widgets with nothing in them.
                      const qint64 start = monotonic_ns();
                      // Handed over to show_until_painted, which deletes it together with the
                      // child widgets made here.
                      auto *bare = new QWidget;
                      auto *layout = new QVBoxLayout(bare);
                      auto *combo = new QComboBox(bare);
                      combo->addItems(study_versions());
                      layout->addWidget(combo);
                      layout->addWidget(new QCalendarWidget(bare));
                      layout->addWidget(new QListWidget(bare));
                      bare->resize(900, 600);
                      return show_until_painted(bare, start);
                  },
                  .goal = Goal::absolute(300),
                  .warm_up = false});

    const auto progress_dir = std::make_shared<QTemporaryDir>();
    registry.add({.key = u"reading_plan_colouring"_s,
                  .name = u"calendar colouring, a whole year completed"_s,
                  .measure =
                      [&s, progress_dir] {
                          s.reader();
                          Json progress = Json::object();
                          // All 366 days are marked, so the colouring has a format to set for each
                          // day of the year.
                          for (const QDate &day : whole_year())
                              set_day_completed(progress, day, true);
                          // In place before the start data are read and the window is made, so
                          // that the year is already complete when the calendar is coloured.
                          write_file(QDir(s.work_dir()).filePath(progress_file_name()),
                                     dump_user_json(progress));
                          QString error;
                          // Everything the window needs is read here, outside the timed part. The
                          // result is moved into the window below and must not be used after that.
                          std::optional<ReadingPlanStart> start =
                              read_reading_plan_start(u"KJV"_s, &error);
                          if (!start)
                              throw Skip{error};
                          const std::unique_ptr<ReadingPlanWindow> window(
                              new ReadingPlanWindow(ToolContext{}, std::move(*start)));
                          // Times the colouring call alone. The window is not shown in this row,
                          // so neither its layout nor a paint is in the figure.
                          const double ms = timed([&] { window->update_calendar_formatting(); })();
                          // The file lies in the work folder that the session's other rows share.
                          // Left there, it would give a Reading Plan window opened later a
                          // completed year to load.
                          QFile::remove(QDir(s.work_dir()).filePath(progress_file_name()));
                          return ms;
                      },
                  .floor =
                      [] {
                          QCalendarWidget calendar;
                          QTextCharFormat format;
                          format.setBackground(QColor(u"#2ecc71"_s));
                          return timed([&] {
                              // A null date clears the formats of all days at once. The floor thus
                              // does a whole recolouring, one clearing and 366 settings, with
                              // nothing looked up.
                              calendar.setDateTextFormat(QDate(), QTextCharFormat());
                              for (const QDate &day : whole_year())
                                  calendar.setDateTextFormat(day, format);
                          })();
                      },
                  .goal = Goal::absolute(10)});

    // Written where the window looks for it: with the user's files, in the bench's own folder.
    const auto prepare_tracking = [] { write_file(course_tracker_path(), ticked_file()); };
    registry.add({.key = u"course_tracker_open"_s,
                  .name = u"Course Tracker opened from the reader's menu, 42 lessons ticked, "
                          "painted"_s,
                  .measure =
                      [&s, prepare_tracking] {
                          s.reader();
                          // Written after the reader is up and before the launcher is called: the
                          // file must be there when the window reads it, and the writing stays
                          // outside the clock, which starts in opened_from_reader.
                          prepare_tracking();
                          return opened_from_reader(s, u"open_course_tracker",
                                                    u"course_tracker_window"_s);
                      },
                  .floor = [] {
                      // One plain label a lesson in the same scroll area.
                      const qint64 start = monotonic_ns();
                      auto *bare = new QScrollArea;
                      bare->setWidgetResizable(true);
                      auto *content = new QWidget;
                      auto *layout = new QVBoxLayout(content);
                      for (const CourseTrack &track : course_content()) {
                          for (const QString &lesson : track.lessons)
                              layout->addWidget(new QLabel(lesson, content));
                      }
                      // Given to the scroll area after its layout has been set and filled, as Qt
                      // asks; a layout added later can leave the content unseen. The scroll area
                      // owns the content from here, so deleting the area deletes the labels too.
                      bare->setWidget(content);
                      bare->resize(1024, 768);
                      return show_until_painted(bare, start);
                  },
                  .goal = Goal::absolute(300),
                  .warm_up = false});

    registry.add({.key = u"course_tracker_theme"_s,
                  .name = u"Course Tracker theme change, checklist rebuilt and painted"_s,
                  .measure =
                      [&s, prepare_tracking] {
                          s.reader();
                          prepare_tracking();
                          QString error;
                          // The ticked file is read before the timing, so the row measures the
                          // change of theme and not the loading.
                          std::optional<CourseTracking> tracking = open_course_tracking(&error);
                          if (!tracking)
                              throw Skip{error};
                          const std::unique_ptr<CourseTrackerApp> window(
                              new CourseTrackerApp(ToolContext{}, std::move(*tracking)));
                          window->show();
                          // Lets the first layout and paint happen now. Without it they would fall
                          // into the timed part below and be counted as work of the theme change.
                          QCoreApplication::processEvents();
                          const QString back = theme_manager().get_current_theme();
                          const double ms = timed([&] {
                              // Goes to the theme that is not in use: from dark to default, from
                              // anything else to dark. Applying the one already set might leave
                              // nothing to rebuild.
                              window->apply_theme(back == u"dark"_s ? u"default"_s : u"dark"_s);
                              // Inside the timed part, because the repaint is queued by the change
                              // and happens when the events are processed.
                              QCoreApplication::processEvents();
                          })();
                          return ms;
                      },
                  .floor =
                      [] {
                          // The window's own style sheet set on a window of as many check boxes.
                          QWidget bare;
                          auto *layout = new QVBoxLayout(&bare);
                          for (const CourseTrack &track : course_content()) {
                              for (const QString &lesson : track.lessons)
                                  layout->addWidget(new QCheckBox(lesson, &bare));
                          }
                          // Shown and painted once before the clock starts, as in the measured
                          // side, so both time a change to a window that is already on screen.
                          bare.show();
                          QCoreApplication::processEvents();
                          return timed([&] {
                              // Fetching the style sheet text is timed along with setting it.
                              // Setting it makes Qt style every check box again, which is the cost
                              // this floor is there to show.
                              bare.setStyleSheet(theme_manager().get_stylesheet(u"dark"_s, 12));
                              QCoreApplication::processEvents();
                          })();
                      },
                  .goal = Goal::absolute(200)});

    // A folder for the two journal rows, apart from the session's work folder. The lambdas share
    // it, and it is removed from the disk when the last of them is gone.
    const auto journal_dir = std::make_shared<QTemporaryDir>();
    registry.add(
        {.key = u"journal_open"_s,
         .name = u"Study Journal opened from the reader's menu, 1,000 entries, painted"_s,
         .measure =
             [&s, journal_dir] {
                 s.reader();
                 write_file(QDir(journal_dir->path()).filePath(journal_file_name()),
                            journal_bytes());
                 // Points the base path at the journal's folder while the window is opened. It
                 // needs a name: an unnamed object would end with its own statement, before the
                 // launcher looks for the file. Writing the entries is done by then, and the clock
                 // starts in the call below.
                 const BasePathScope scope(journal_dir->path(), s.work_dir());
                 return opened_from_reader(s, u"open_study_journal", u"journal_window"_s);
             },
         .floor =
             [] {
                 // The same kinds of widget, the list filled with as many plain rows.
                 const qint64 start = monotonic_ns();
                 auto *bare = new QWidget;
                 auto *layout = new QHBoxLayout(bare);
                 auto *list = new QListWidget(bare);
                 for (int i = 0; i < journal_entries; ++i)
                     list->addItem(u"2024-01-01 - Morning reading %1"_s.arg(i));
                 // The stretch factors 1 here and 2 for the fields give the list a third of the
                 // width.
                 layout->addWidget(list, 1);
                 auto *fields = new QVBoxLayout;
                 for (int i = 0; i < 3; ++i)
                     fields->addWidget(new QLineEdit(bare));
                 fields->addWidget(new QTextEdit(bare), 1);
                 layout->addLayout(fields, 2);
                 bare->resize(900, 650);
                 return show_until_painted(bare, start);
             },
         .goal = Goal::absolute(300),
         .warm_up = false});
    registry.add(
        {.key = u"journal_search_1000"_s,
         .name = u"journal search over 1,000 entries, list rebuilt"_s,
         .measure =
             [&s, journal_dir] {
                 s.reader();
                 write_file(QDir(journal_dir->path()).filePath(journal_file_name()),
                            journal_bytes());
                 // The base path is changed just for the constructor of the journal window and put
                 // back on the next line after it. The entries therefore have to be read while the
                 // window is being made, which the count of hits below confirms.
                 const QString back = get_base_path();
                 set_base_path(journal_dir->path());
                 const std::unique_ptr<StudyJournal> window(new StudyJournal(ToolContext{}));
                 set_base_path(back);
                 // Found by its object name, like the list below, so renaming either widget in the
                 // window means changing it here.
                 auto *search = window->findChild<QLineEdit *>(u"search_edit"_s);
                 // setText sends the change signal before it returns, so a filter connected
                 // directly runs within the timed call. No events are processed here: a search put
                 // off to a timer would not have run by the time of the check below.
                 const double ms = timed([&] { search->setText(u"family"_s); })();
                 // Entries 0, 7, 14 and so on up to 994 are tagged "family": 994 / 7 + 1 = 143.
                 // Another count means that the list was not filtered or the journal not loaded,
                 // and the time would say nothing.
                 if (window->findChild<QListWidget *>(u"entry_list"_s)->count() != 143)
                     throw Skip{u"the search did not list the tagged entries"_s};
                 return ms;
             },
         .floor =
             [] {
                 // Parsing, joining and lowering the case are done before the clock starts. What
                 // is timed is the bare scan of 1,000 ready strings for the word, without any list
                 // to rebuild.
                 QStringList haystacks;
                 for (const JournalEntry &entry :
                      records_from_json<JournalEntry>(*parse_json(journal_bytes())))
                     haystacks.append(
                         QStringList{entry.title, entry.references, entry.tags, entry.body}
                             .join(u' ')
                             .toLower());
                 return timed([&] {
                     keep(std::count_if(haystacks.cbegin(), haystacks.cend(),
                                        [](const QString &h) { return h.contains(u"family"_s); }));
                 })();
             },
         .goal = Goal::absolute(10)});
}

} // namespace orvane::bench
