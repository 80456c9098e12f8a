/*
 * Drives the reading plan window through its own widgets and compares what it shows with what lies
 * in the progress file. A fixture installs two versions of different length, opens the window with
 * a chosen version and records the chapters it asks to open. The tests then pick dates, press
 * buttons or change the version, and read the list, the label and the calendar colours afterwards.
 * The progress file links window and test: the tests read it directly, and also change it behind
 * the window's back.
 */
#include "records/widgets/reading_plan_window.h"
#include "tool_window_fixture.h"
#include "version_fixture.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextCharFormat>
#include <QTimeEdit>
#include <QTimer>

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Provides the whole Bible as KJV and the New Testament alone as Polish, so that the readings
// shown tell which version the plan came from. `opened` collects the references handed to
// open_reference, and `scratch` takes the state modify_progress gives back where a test has no use
// for it.
struct PlanFixture : ToolWindowFixture
{
    QStringList opened;
    Json scratch;

    PlanFixture()
    {
        dir.write(u"KJV.json"_s, version_file(kjv_books()));
        // The New Testament alone, under the reader's file name of a study-tool version.
        std::vector<std::pair<QString, int>> nt = kjv_books();
        nt.erase(nt.begin(), nt.begin() + OLD_TESTAMENT_BOOKS);
        dir.write(u"polugdanska.json"_s, version_file(nt));
    }

    // Returns null if the window refused to open. The callback keeps a pointer to this fixture, so
    // the fixture must stay in place for as long as the window may call it.
    ReadingPlanWindow *open_plan(const QString &version = u"KJV"_s)
    {
        ToolContext context;
        context.version = version;
        context.open_reference = [this](const QString &reference) {
            opened.append(reference);
        };
        return open_as<ReadingPlanWindow>(u"ReadingPlanWindow"_s, context);
    }

    // Looks a widget up by type and object name. The names are therefore part of what these tests
    // rely on: findChild gives null for a name the window does not use, and callers use the result
    // at once.
    template<typename W> static W *child(QWidget *window, const char *name)
    {
        return window->findChild<W *>(QString::fromLatin1(name));
    }
};

QStringList list_texts(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

} // namespace

class TestReadingPlanWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opening_shows_today_and_writes_the_defaults();
    void marking_days_colours_and_counts();
    void versions_and_years_rebuild_the_plan();
    void refusals_to_open_data();
    void refusals_to_open();
    void double_click_opens_the_chapter();
    void reminder_shown_once();
};

void TestReadingPlanWindow::opening_shows_today_and_writes_the_defaults()
{
    PlanFixture fx;
    ReadingPlanWindow *window = fx.open_plan();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), u"Reading Plan Scheduler"_s);
    auto *calendar = fx.child<QCalendarWidget>(window, "calendar");
    QCOMPARE(calendar->selectedDate(), QDate::currentDate());
    const QDate today = QDate::currentDate();
    // Today's readings depend on the day the test runs, so the expected list comes from the
    // window's own plan and not from fixed chapters.
    QCOMPARE(list_texts(fx.child<QListWidget>(window, "readings_list")),
             window->get_readings_for_date(today));
    // The total follows the current year, 365 or 366, so the test also holds in a leap year.
    QCOMPARE(fx.child<QLabel>(window, "progress_label")->text(),
             u"Progress: 0 / %1 days completed"_s.arg(QDate(today.year(), 1, 1).daysInYear()));
    QCOMPARE(fx.child<QTimeEdit>(window, "reminder_time")->time(), QTime(8, 0));
    QVERIFY(!fx.child<QCheckBox>(window, "reminder_check")->isChecked());
    // Putting the stored time into the field counts as a change.
    QCOMPARE(fx.dir.read(progress_file_name()),
             QByteArray("{\n  \"reminder\": {\n    \"enabled\": false,\n    \"time\": \"08:00\"\n"
                        "  }\n}"));
    QVERIFY(fx.dialogs.messages.isEmpty());
}

void TestReadingPlanWindow::marking_days_colours_and_counts()
{
    PlanFixture fx;
    ReadingPlanWindow *window = fx.open_plan();
    auto *calendar = fx.child<QCalendarWidget>(window, "calendar");
    auto *label = fx.child<QLabel>(window, "progress_label");
    // Day 60 of a leap year, whose first 91 days hold four chapters each. The 59 days before it
    // take 236, which is exactly Genesis to Ruth, so this day begins 1 Samuel.
    const QDate day(2024, 2, 29);
    calendar->setSelectedDate(day);
    QCOMPARE(list_texts(fx.child<QListWidget>(window, "readings_list")),
             (QStringList{u"1 Samuel 1"_s, u"1 Samuel 2"_s, u"1 Samuel 3"_s, u"1 Samuel 4"_s}));

    // The button acts on the date selected in the calendar, not on today.
    QTest::mouseClick(fx.child<QPushButton>(window, "complete_button"), Qt::LeftButton);
    QCOMPARE(label->text(), u"Progress: 1 / 366 days completed"_s);
    QCOMPARE(calendar->dateTextFormat(day).background().color(), QColor(u"#2ecc71"_s));
    QCOMPARE(calendar->dateTextFormat(day).foreground().color(), QColor(u"#000000"_s));
    QVERIFY(load_progress()["completed"].contains("2024-02-29"));
    // Selecting a date in another year switches the label to that year, where nothing is marked;
    // the mark of 2024 is not carried over.
    calendar->setSelectedDate(QDate(2025, 1, 1));
    QCOMPARE(label->text(), u"Progress: 0 / 365 days completed"_s);

    // A key that names no day is kept but not coloured.
    QVERIFY(modify_progress([](Json &p) { p["completed"]["2024-13-40"] = true; }, fx.scratch).ok());
    // The window works on its own copy of the progress, so a change made directly in the file
    // shows only after it is loaded again and the calendar is recoloured.
    window->load_progress();
    window->update_calendar_formatting();
    // Without an argument this returns the formats of all specially formatted dates. One is left,
    // 29 February, so the impossible date was given no colour.
    QCOMPARE(calendar->dateTextFormat().size(), 1);

    calendar->setSelectedDate(day);
    QTest::mouseClick(fx.child<QPushButton>(window, "incomplete_button"), Qt::LeftButton);
    QCOMPARE(label->text(), u"Progress: 1 / 366 days completed"_s); // 2024-13-40 still counts
    // Unmarking takes the format off the date again instead of leaving it with an old colour.
    QVERIFY(calendar->dateTextFormat().isEmpty());
    QVERIFY(!load_progress()["completed"].contains("2024-02-29"));
}

void TestReadingPlanWindow::versions_and_years_rebuild_the_plan()
{
    PlanFixture fx;
    ReadingPlanWindow *window = fx.open_plan(u"Polish"_s);
    QVERIFY(window);
    auto *combo = fx.child<QComboBox>(window, "version_combo");
    // The list offers the versions whether or not they are installed: only two have a file here.
    QCOMPARE(combo->count(), 34);
    QCOMPARE(combo->currentText(), u"Polish"_s);
    auto *calendar = fx.child<QCalendarWidget>(window, "calendar");
    auto *list = fx.child<QListWidget>(window, "readings_list");
    calendar->setSelectedDate(QDate(2023, 1, 1));
    // 260 chapters over 365 days give one a day, starting with Matthew. This proves that the plan
    // was built from the Polish file and not from KJV.
    QCOMPARE(list_texts(list), QStringList{u"Matthew 1"_s});

    // Choosing a version rebuilds the plan and refills the list for the date already selected,
    // without another click in the calendar.
    combo->setCurrentText(u"KJV"_s);
    QCOMPARE(list_texts(list),
             (QStringList{u"Genesis 1"_s, u"Genesis 2"_s, u"Genesis 3"_s, u"Genesis 4"_s}));
    // 2023 has 365 days, 2024 has 366: the last day of each ends the Bible.
    calendar->setSelectedDate(QDate(2023, 12, 31));
    QCOMPARE(list_texts(list).last(), u"Revelation 22"_s);
    // Moving to another year must rebuild the plan for 366 days. A plan left over from 2023 would
    // have no entry for day 366 and the list would be empty.
    calendar->setSelectedDate(QDate(2024, 12, 31));
    QCOMPARE(list_texts(list).last(), u"Revelation 22"_s);
    calendar->setSelectedDate(QDate(2024, 4, 1)); // day 92 of a leap year: three chapters
    // This also tells the two plans apart: day 92 is the first with three chapters in a leap year,
    // while a plan for 365 days still has four up to day 94.
    QCOMPARE(list->count(), 3);

    // A version without a file leaves the list as it was.
    combo->setCurrentText(u"NET"_s);
    QCOMPARE(list->count(), 3);
    QVERIFY(fx.dialogs.messages.isEmpty());
    // An unknown version from the reader keeps "KJV" selected; one not installed gives way to
    // the first that is.
    QCOMPARE(fx.child<QComboBox>(fx.open_plan(u"Tagalog2"_s), "version_combo")->currentText(),
             u"KJV"_s);
    QCOMPARE(fx.child<QComboBox>(fx.open_plan(u"NET"_s), "version_combo")->currentText(),
             u"KJV"_s);
}

void TestReadingPlanWindow::refusals_to_open_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QByteArray>("progress"); // empty: no file
    QTest::addColumn<QString>("failure");      // the start of the reason given
    // The first row is about versions and the second about the stored time. An empty `progress`
    // also tells the test to delete both installed versions, so that there is nothing to fall back
    // on.
    QTest::newRow("no version installed") << u"NET"_s << QByteArray() << u"No such file: NET.json"_s;
    QTest::newRow("stored time not HH:mm")
        << u"KJV"_s << QByteArray(R"({"reminder": {"enabled": true, "time": "7:30"}})")
        << u"The reminder time \"7:30\" is not a time written HH:mm."_s;
}

void TestReadingPlanWindow::refusals_to_open()
{
    QFETCH(QString, version);
    QFETCH(QByteArray, progress);
    QFETCH(QString, failure);
    PlanFixture fx;
    // Either the progress file is prepared with a bad time, or the versions are removed; each row
    // thus has one reason to fail.
    if (!progress.isEmpty())
        fx.dir.write(progress_file_name(), progress);
    else
        QVERIFY(QFile::remove(fx.dir.file(u"KJV.json"_s)) &&
                QFile::remove(fx.dir.file(u"polugdanska.json"_s)));
    // The window is not shown half working: opening gives null, and the reason appears in a
    // dialog.
    QCOMPARE(fx.open_plan(version), nullptr);
    QVERIFY2(fx.failure_shown().startsWith(u"Failed to open reading plan: "_s + failure),
             qPrintable(fx.failure_shown()));
    // Nothing was written by the window that did not open.
    QCOMPARE(fx.dir.exists(progress_file_name()), !progress.isEmpty());
    // A successful opening writes the default reminder, so a refused one has to be checked for
    // leaving the stored bytes as they were.
    if (!progress.isEmpty())
        QCOMPARE(fx.dir.read(progress_file_name()), progress);
}

void TestReadingPlanWindow::double_click_opens_the_chapter()
{
    PlanFixture fx;
    ReadingPlanWindow *window = fx.open_plan();
    // The second day of a common year holds Genesis 5 to 8, so the second row is Genesis 6.
    fx.child<QCalendarWidget>(window, "calendar")->setSelectedDate(QDate(2023, 1, 2));
    auto *list = fx.child<QListWidget>(window, "readings_list");
    // The row's rectangle is only dependable once the window is on screen and laid out. It is
    // given in viewport coordinates, which is why the clicks go to the viewport and not to the
    // list.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QRect second = list->visualItemRect(list->item(1));
    // A double click follows a click, as a user's does; the view needs both.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
    // Exactly one entry: the single click before the double click must not open the chapter as
    // well.
    QCOMPARE(fx.opened, QStringList{u"Genesis 6"_s});
}

void TestReadingPlanWindow::reminder_shown_once()
{
    PlanFixture fx;
    ReadingPlanWindow *window = fx.open_plan();
    // The interval is in milliseconds. Checking twice a minute lets a check fall within the minute
    // set for the reminder, and makes it necessary to remember that it was already shown.
    QCOMPARE(window->findChild<QTimer *>(u"reminder_timer"_s)->interval(), 30000);
    QVERIFY(window->findChild<QTimer *>(u"reminder_timer"_s)->isActive());
    // Retried should the minute turn between setting the time and checking.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Only messages of the current attempt may be counted below.
        fx.dialogs.clear();
        const QTime minute = QTime::currentTime();
        fx.child<QCheckBox>(window, "reminder_check")->setChecked(true);
        fx.child<QTimeEdit>(window, "reminder_time")
            ->setTime(QTime(minute.hour(), minute.minute()));
        // Two checks in the same minute must lead to one message. They are called directly so that
        // the test need not wait for the timer.
        window->check_reminder();
        window->check_reminder();
        // Once the minute has turned, the time set above may no longer have matched at the check,
        // so the outcome proves nothing and the attempt is repeated.
        if (QTime::currentTime().minute() != minute.minute())
            continue;
        QCOMPARE(fx.dialogs.messages.size(), 1);
        QCOMPARE(fx.dialogs.last().title, u"Reading Reminder"_s);
        QCOMPARE(fx.dialogs.last().text,
                 u"Your reading plan for today is ready. Open the schedule to continue."_s);
        return;
    }
    // Reached only if the minute turned in all three attempts.
    QFAIL("the minute kept turning");
}

// Widgets need a full application object, so the GUI variant of the test main is used.
QTEST_MAIN(TestReadingPlanWindow)
#include "test_reading_plan_window.moc"
