/*
 * Checks how the chapters of an installed version are spread over a year, and how completed days
 * and the daily reminder are stored and read back. The plan tests write a version file into a
 * temporary application directory, let build_plan_for_year read it by name, and look at the
 * resulting list, which holds one list of chapters per day. The progress tests work either on a
 * Json value in memory or through modify_progress and load_progress, which go to the file in that
 * directory. Expected file contents are compared byte for byte, so key order and indentation are
 * part of what is fixed here.
 */
#include "records/reading_plan.h"
#include "scripture/version_catalog.h"
#include "temp_app_dir.h"
#include "version_fixture.h"

#include <QDir>
#include <QTest>

#include <array>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;
using orvane::test::kjv_books;
using orvane::test::version_file;

namespace {

// Counts the days holding exactly `count` chapters. Two such counts that add up to the length of
// the year pin the whole distribution, since no day can then have another size.
int days_with(const ReadingPlan &plan, qsizetype count)
{
    return int(std::count_if(plan.begin(), plan.end(),
                             [count](const QStringList &day) { return day.size() == count; }));
}

} // namespace

class TestReadingPlan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void whole_bible_over_a_year_data();
    void whole_bible_over_a_year();
    void fewer_chapters_than_days();
    void unknown_books_and_empty_versions();
    void missing_version_fails();
    void readings_of_a_date();
    void progress_file_bytes();
    void marking_counts_only_its_year();
    void colouring_skips_keys_that_are_no_date();
    void reminder_time_data();
    void reminder_time();
    void reminder_shown_once_per_day();
    void damaged_progress_file_is_kept_aside();
};

void TestReadingPlan::whole_bible_over_a_year_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("long_days");
    // 1189 chapters over 365 days give 3 a day, 1095 in all; the 94 left over go one each to 94
    // days, which then hold 4.
    QTest::newRow("common year") << 365 << 94;
    // 366 days of 3 take 1098 chapters, so only 91 are left over for days of 4.
    QTest::newRow("leap year") << 366 << 91;
}

void TestReadingPlan::whole_bible_over_a_year()
{
    QFETCH(int, days);
    QFETCH(int, long_days);
    test::TempAppDir dir;
    dir.write(u"KJV.json"_s, version_file(kjv_books()));

    const LoadResult<ReadingPlan> plan = build_plan_for_year(u"KJV"_s, days);
    QVERIFY2(plan, qPrintable(plan.error_message()));
    QCOMPARE(int(plan->size()), days);
    QCOMPARE(days_with(*plan, 4), long_days);
    // With the count above this accounts for all days: in a common year 94 days of 4 and 271 of 3
    // make 376 + 813 = 1189.
    QCOMPARE(days_with(*plan, 3), days - long_days);
    // The longer days come first.
    QCOMPARE(plan->at(long_days - 1).size(), 4);
    // Days are indexed from 0, so long_days is the index of the first shorter day: 94 in a common
    // year, which is day 95.
    QCOMPARE(plan->at(long_days).size(), 3);
    QCOMPARE(plan->front(),
             (QStringList{u"Genesis 1"_s, u"Genesis 2"_s, u"Genesis 3"_s, u"Genesis 4"_s}));
    QCOMPARE(plan->back(),
             (QStringList{u"Revelation 20"_s, u"Revelation 21"_s, u"Revelation 22"_s}));

    // Every chapter once, in canonical order.
    QStringList all;
    // Joining the days in order gives back the running sequence of chapters, so the checks below
    // see a chapter lost, repeated or moved at a day boundary.
    for (const QStringList &day : *plan)
        all += day;
    QCOMPARE(all.size(), 1189);
    QVERIFY(all.contains(u"Song of Solomon 8"_s));
    // The Testaments must meet without a gap. A missing Malachi 4 would give -1 + 1 = 0, which
    // cannot pass, because index 0 is already known to be Genesis 1.
    QCOMPARE(all.indexOf(u"Malachi 4"_s) + 1, all.indexOf(u"Matthew 1"_s));
}

void TestReadingPlan::fewer_chapters_than_days()
{
    test::TempAppDir dir;
    // The New Testament alone: 260 chapters.
    std::vector<std::pair<QString, int>> books = kjv_books();
    // The book list is in canonical order, so dropping its first OLD_TESTAMENT_BOOKS entries
    // leaves Matthew to Revelation.
    books.erase(books.begin(), books.begin() + OLD_TESTAMENT_BOOKS);
    dir.write(u"NT.json"_s, version_file(books));
    const LoadResult<ReadingPlan> plan = build_plan_for_year(u"NT"_s, 365);
    QVERIFY(plan);
    // 260 / 365 is 0 with a remainder of 260: the first 260 days get one chapter each and the
    // other 105 get none. The plan still has an entry for those days, so a date can be looked up
    // by index all year.
    QCOMPARE(days_with(*plan, 1), 260);
    QCOMPARE(days_with(*plan, 0), 105);
    QCOMPARE(plan->at(259), QStringList{u"Revelation 22"_s});
    QVERIFY(plan->at(260).isEmpty());
}

void TestReadingPlan::unknown_books_and_empty_versions()
{
    test::TempAppDir dir;
    // Only names of the canonical list, spelled exactly so, are scheduled.
    dir.write(u"Odd.json"_s, version_file({{u"Psalm"_s, 150}, {u"genesis"_s, 50}, {u"Jude"_s, 1}}));
    // Unknown names are passed over without an error. Of the three books only Jude counts, with
    // one chapter, which leaves 364 of the 365 days empty.
    const LoadResult<ReadingPlan> odd = build_plan_for_year(u"Odd"_s, 365);
    QVERIFY(odd);
    QCOMPARE(odd->front(), QStringList{u"Jude 1"_s});
    QCOMPARE(days_with(*odd, 0), 364);

    dir.write(u"Empty.json"_s, R"({"verses": []})");
    // A readable version without verses is a success with 366 empty days, unlike a file that is
    // absent or is not JSON, which makes the call fail.
    const LoadResult<ReadingPlan> empty = build_plan_for_year(u"Empty"_s, 366);
    QVERIFY(empty);
    QCOMPARE(days_with(*empty, 0), 366);
}

void TestReadingPlan::missing_version_fails()
{
    test::TempAppDir dir;
    // The directory is new and holds no version file yet, so the name has nothing to resolve to.
    QVERIFY(!build_plan_for_year(u"NET"_s, 365));
    dir.write(u"Broken.json"_s, "{not json");
    QVERIFY(!build_plan_for_year(u"Broken"_s, 365));
    // A study-tool name whose file carries the reader's name is found under that name.
    dir.write(u"polugdanska.json"_s, version_file({{u"John"_s, 21}}));
    const LoadResult<ReadingPlan> polish = build_plan_for_year(u"Polish"_s, 365);
    QVERIFY2(polish, qPrintable(polish.error_message()));
    QCOMPARE(polish->front(), QStringList{u"John 1"_s});
}

void TestReadingPlan::readings_of_a_date()
{
    // A date is looked up at its day of the year minus one: 1 January is index 0, and 31 December
    // 2024, day 366, is index 365.
    ReadingPlan plan(366);
    plan[0] = QStringList{u"Genesis 1"_s};
    plan[365] = QStringList{u"Revelation 22"_s};
    QCOMPARE(readings_of_day(plan, QDate(2024, 1, 1)), QStringList{u"Genesis 1"_s});
    QCOMPARE(readings_of_day(plan, QDate(2024, 12, 31)), QStringList{u"Revelation 22"_s});
    // Day 366 lies beyond a plan built for 365 days. The lookup must answer with an empty list
    // instead of indexing past the end; the invalid date below gets the same answer.
    QVERIFY(readings_of_day(ReadingPlan(365), QDate(2024, 12, 31)).isEmpty());
    QVERIFY(readings_of_day(plan, QDate()).isEmpty());
}

void TestReadingPlan::progress_file_bytes()
{
    test::TempAppDir dir;
    // Starts as a null value. modify_progress leaves the state it has saved here, which is why it
    // can be compared with a fresh load_progress() further down.
    Json progress;
    // Keys keep the order in which they were first set; a later change does not move them.
    QVERIFY(modify_progress(
                [](Json &p) {
                    put_reminder_settings(p, {true, QTime(7, 30)});
                },
                progress)
                .ok());
    QVERIFY(
        modify_progress([](Json &p) { set_day_completed(p, QDate(2024, 3, 5), true); }, progress)
            .ok());
    QVERIFY(
        modify_progress([](Json &p) { set_day_completed(p, QDate(2024, 1, 9), true); }, progress)
            .ok());
    QVERIFY(modify_progress(
                [](Json &p) {
                    put_reminder_settings(p, {false, QTime(21, 5)});
                },
                progress)
                .ok());
    // March stands before January because it was marked first, and the reminder stays on top
    // although its values were changed last. Indentation is two spaces and no newline follows the
    // closing brace.
    const QByteArray expected = "{\n"
                                "  \"reminder\": {\n"
                                "    \"enabled\": false,\n"
                                "    \"time\": \"21:05\"\n"
                                "  },\n"
                                "  \"completed\": {\n"
                                "    \"2024-03-05\": true,\n"
                                "    \"2024-01-09\": true\n"
                                "  }\n"
                                "}";
    QCOMPARE(dir.read(progress_file_name()), expected);
    QVERIFY(progress == load_progress());

    // Removing the last completed day leaves an empty object, not a missing member.
    QVERIFY(modify_progress(
                [](Json &p) {
                    set_day_completed(p, QDate(2024, 3, 5), false);
                    set_day_completed(p, QDate(2024, 1, 9), false);
                    // This day was never marked; unmarking it must change nothing and must not
                    // fail.
                    set_day_completed(p, QDate(2020, 1, 1), false);
                },
                progress)
                .ok());
    QVERIFY(dir.read(progress_file_name()).endsWith("\"completed\": {}\n}"));
}

void TestReadingPlan::marking_counts_only_its_year()
{
    Json progress = Json::object();
    // The date passed in selects the year, and the year gives the total: 365 for 2023. A progress
    // value without a "completed" member counts as 0.
    QCOMPARE(progress_label_text(progress, QDate(2023, 6, 1)),
             u"Progress: 0 / 365 days completed"_s);
    // Two marks fall in 2024 and one in 2025. The last two are neighbouring days, so a count that
    // slipped over the turn of the year would show in the totals below.
    set_day_completed(progress, QDate(2024, 2, 29), true);
    set_day_completed(progress, QDate(2024, 12, 31), true);
    set_day_completed(progress, QDate(2025, 1, 1), true);
    QCOMPARE(progress_label_text(progress, QDate(2024, 1, 1)),
             u"Progress: 2 / 366 days completed"_s);
    QCOMPARE(progress_label_text(progress, QDate(2025, 7, 1)),
             u"Progress: 1 / 365 days completed"_s);
    QVERIFY(is_day_completed(progress, QDate(2024, 2, 29)));
    set_day_completed(progress, QDate(2024, 2, 29), false);
    QVERIFY(!is_day_completed(progress, QDate(2024, 2, 29)));
    // Of the two marks in 2024 only 31 December is left; the one in 2025 stays out of the count.
    QCOMPARE(completed_days_in_year(progress, 2024), 1);
}

void TestReadingPlan::colouring_skips_keys_that_are_no_date()
{
    // The keys mix impossible dates, a word, a date with something after it and 29 February of a
    // common year with two usable ones. "2024-1-5" is usable: month and day may be written without
    // a leading zero.
    const Json progress = *parse_json(R"({"completed": {
        "2024-13-40": true, "2024-02-30": true, "yesterday": true, "2024-1-5": true,
        "2024-03-05": true, "2024-03-05-1": true, "2023-02-29": true}})");
    QCOMPARE(completed_dates(progress), (QList<QDate>{QDate(2024, 1, 5), QDate(2024, 3, 5)}));
    // An array in place of the object is read as no completed days, not as an error.
    QVERIFY(completed_dates(*parse_json(R"({"completed": [1]})")).isEmpty());
}

void TestReadingPlan::reminder_time_data()
{
    // `file` is the content of the progress file. `enabled` and `time` are compared only where
    // `valid` is true; the other rows just fill the columns.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("time");
    QTest::newRow("nothing set: defaults") << QByteArray("{}") << true << false << u"08:00"_s;
    QTest::newRow("stored") << QByteArray(R"({"reminder": {"enabled": true, "time": "07:30"}})")
                            << true << true << u"07:30"_s;
    QTest::newRow("time missing") << QByteArray(R"({"reminder": {"enabled": true}})") << true
                                  << true << u"08:00"_s;
    // Reading a stored time is stricter than reading a completed day: the hour needs two digits,
    // so "7:30" is refused and not replaced by the default.
    QTest::newRow("one-digit hour")
        << QByteArray(R"({"reminder": {"time": "7:30"}})") << false << false << QString();
    QTest::newRow("no such hour") << QByteArray(R"({"reminder": {"time": "25:00"}})") << false
                                  << false << QString();
    QTest::newRow("not a text") << QByteArray(R"({"reminder": {"time": 730}})") << false << false
                                << QString();
}

void TestReadingPlan::reminder_time()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, valid);
    QFETCH(bool, enabled);
    QFETCH(QString, time);
    QString error;
    const auto settings = reminder_settings(*parse_json(file), &error);
    QCOMPARE(settings.has_value(), valid);
    // Refused settings must come with a reason. There is no value to look into then, so the test
    // has to stop before the comparisons below.
    if (!valid) {
        QVERIFY(!error.isEmpty());
        return;
    }
    QCOMPARE(settings->enabled, enabled);
    QCOMPARE(settings->time.toString(u"HH:mm"_s), time);
}

void TestReadingPlan::reminder_shown_once_per_day()
{
    Json progress = Json::object();
    put_reminder_settings(progress, {true, QTime(7, 30)});
    // The 40 seconds show that hour and minute decide: any moment within 07:30 matches the stored
    // time.
    const QDateTime at(QDate(2024, 3, 5), QTime(7, 30, 40));
    // The last argument is the day on which the reminder was last shown, written yyyy-MM-dd, and
    // empty if there was none. The same day suppresses a second reminder; the next day at the same
    // time is due again.
    QVERIFY(reminder_due(progress, at, QString()));
    QVERIFY(!reminder_due(progress, at, u"2024-03-05"_s));
    QVERIFY(reminder_due(progress, at.addDays(1), u"2024-03-05"_s));
    // 07:31:40 is too late. A reminder whose minute has passed is not made up for later that day.
    QVERIFY(!reminder_due(progress, at.addSecs(60), QString()));
    set_day_completed(progress, QDate(2024, 3, 5), true);
    QVERIFY(!reminder_due(progress, at, QString()));
    put_reminder_settings(progress, {false, QTime(7, 30)});
    // Asked for 6 March, which is not completed, so that only the switched-off flag can be what
    // holds the reminder back.
    QVERIFY(!reminder_due(progress, at.addDays(1), QString()));
}

void TestReadingPlan::damaged_progress_file_is_kept_aside()
{
    test::TempAppDir dir;
    // Cut off in the middle of `true`, as an interrupted write would leave it. Reading gives an
    // empty object; the next save moves the damaged file away before it writes.
    dir.write(progress_file_name(), "{\"completed\": {\"2024-01-01\": tr");
    QVERIFY(load_progress() == Json::object());
    Json progress;
    const StoreResult saved =
        modify_progress([](Json &p) { set_day_completed(p, QDate(2024, 1, 2), true); }, progress);
    QVERIFY(saved.ok());
    QVERIFY(saved.was_set_aside());
    QFile kept(saved.set_aside_path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("{\"completed\": {\"2024-01-01\": tr"));
    // The new file starts from nothing: the day marked in the damaged text is not recovered, and
    // its bytes remain only in the file set aside.
    QCOMPARE(dir.read(progress_file_name()),
             QByteArray("{\n  \"completed\": {\n    \"2024-01-02\": true\n  }\n}"));

    // A file that cannot be read is not written over.
    test::TempAppDir locked;
    // A directory under the file's name exists but cannot be read as a file, so saving has to
    // report failure and name the file concerned.
    QVERIFY(QDir(locked.path()).mkdir(progress_file_name()));
    const StoreResult refused =
        modify_progress([](Json &p) { set_day_completed(p, QDate(2024, 1, 2), true); }, progress);
    QVERIFY(!refused.ok());
    QCOMPARE(refused.file_name, progress_file_name());
}

// Nothing here needs a GUI, so a core application is enough. The include after it is required
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestReadingPlan)
#include "test_reading_plan.moc"
