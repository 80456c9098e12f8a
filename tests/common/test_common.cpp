/*
 * Checks the shared helpers that turn user data into JSON and dates, find files by name without
 * regard to case, and write, read and set aside the user's files. The file tests work on real
 * files in a TempAppDir, which app_file also searches, so a test can change the folder and see the
 * next lookup follow. A save reports success as an empty string and failure as a text, and the
 * tests check both that result and what is left on disk. The lookup tests depend on folder
 * modification times, the mode tests on the process umask, so the order of steps matters in both.
 */
#include "common/app_paths.h"
#include "common/safe_file.h"
#include "common/user_json.h"
#include "temp_app_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <atomic>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

class TestCommon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void user_json_bytes_data();
    void user_json_bytes();
    void compact_json();
    void parse_json_rejects_and_skips_bom();
    void iso_datetime_microseconds();
    void file_lookup_ignores_case();
    void file_lookup_follows_folder_changes_data();
    void file_lookup_follows_folder_changes();
    void file_lookup_from_several_threads();
    void user_files_leave_a_folder_they_cannot_be_written_to();
    void atomic_write_replaces_whole_file();
    void failed_write_keeps_old_file();
    void atomic_write_keeps_the_mode_data();
    void atomic_write_keeps_the_mode();
    void links_are_written_through_or_replaced();
    void read_user_file_statuses();
    void corrupt_file_is_set_aside();
};

// Rows pair an input with the exact bytes expected after parsing and dumping: two-space indent, no
// final newline, and keys in the order given, so "b" stays ahead of "a".
void TestCommon::user_json_bytes_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("object in given order, no final newline")
        << QByteArray(R"({"b":1,"a":[1,2]})")
        << QByteArray("{\n  \"b\": 1,\n  \"a\": [\n    1,\n    2\n  ]\n}");
    // The bytes C3 A9 are U+00E9 and become one escape; F0 9F 98 80 is U+1F600, beyond 16 bits,
    // and becomes the surrogate pair d83d, de00.
    QTest::newRow("non-ASCII as lower-case escapes")
        << QByteArray("[\"caf\xC3\xA9 \xF0\x9F\x98\x80\"]")
        << QByteArray("[\n  \"caf\\u00e9 \\ud83d\\ude00\"\n]");
    // The expected literal is split after \x7f because a hex escape takes in all hex digits that
    // follow, and the "b" would be read as one of them.
    QTest::newRow("DEL stays raw, controls escaped") << QByteArray("[\"a\\u007fb\\u0001\"]")
                                                     << QByteArray("[\n  \"a\x7f"
                                                                   "b\\u0001\"\n]");
    // The input holds an escaped backslash followed by the plain text u007f. Turning DEL escapes
    // into raw bytes must not touch it, or the string would change its meaning.
    QTest::newRow("escaped backslash before u007f text")
        << QByteArray(R"(["\\u007f"])") << QByteArray("[\n  \"\\\\u007f\"\n]");
    QTest::newRow("empty containers")
        << QByteArray(R"({"a":[],"b":{}})") << QByteArray("{\n  \"a\": [],\n  \"b\": {}\n}");
    QTest::newRow("empty array") << QByteArray("[]") << QByteArray("[]");
    // 1.0 has to keep its fraction, so that a float does not come back as an integer after a save.
    QTest::newRow("float and int")
        << QByteArray(R"([1.0, 2, 0.5])") << QByteArray("[\n  1.0,\n  2,\n  0.5\n]");
}

void TestCommon::user_json_bytes()
{
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, expected);
    const auto value = parse_json(json);
    QVERIFY(value.has_value());
    QCOMPARE(dump_user_json(*value), expected);
}

// The compact form still puts a space after each colon and comma, and escapes non-ASCII text as
// the indented form does.
void TestCommon::compact_json()
{
    Json value = Json::object();
    value["theme"] = "dark";
    value["list"] = Json::array({1, "\xC3\xA9"});
    QCOMPARE(dump_compact_json(value), QByteArray(R"({"theme": "dark", "list": [1, "\u00e9"]})"));
}

// A parse failure is an empty optional plus a message in the error argument. The three bytes EF BB
// BF before the object are a UTF-8 byte order mark, which must not count as bad input.
void TestCommon::parse_json_rejects_and_skips_bom()
{
    QString error;
    QVERIFY(!parse_json("{not json", &error).has_value());
    QVERIFY(!error.isEmpty());
    const auto bom = parse_json("\xEF\xBB\xBF{\"a\": 1}");
    QVERIFY(bom.has_value());
    QCOMPARE((*bom)["a"].get<int>(), 1);
}

// The fraction is left out when it is zero and otherwise has six digits, so 120 ms is written as
// .120000. Month 13 gives an invalid QDateTime.
void TestCommon::iso_datetime_microseconds()
{
    const QDate day(2026, 12, 20);
    QCOMPARE(iso_datetime(QDateTime(day, QTime(9, 5, 7))), QStringLiteral("2026-12-20T09:05:07"));
    QCOMPARE(iso_datetime(QDateTime(day, QTime(9, 5, 7, 120))),
             QStringLiteral("2026-12-20T09:05:07.120000"));
    QCOMPARE(parse_iso_datetime(QStringLiteral("2026-12-20T09:05:07.120000")),
             QDateTime(day, QTime(9, 5, 7, 120)));
    QVERIFY(!parse_iso_datetime(QStringLiteral("2026-13-20T09:05:07")).isValid());
    QCOMPARE(iso_date(day), QStringLiteral("2026-12-20"));
}

void TestCommon::user_files_leave_a_folder_they_cannot_be_written_to()
{
    // The flag says whether the first folder can be written to: false picks the fallback folder,
    // true keeps the first.
    QCOMPARE(choose_user_files_directory(u"/opt/orvane"_s, false, u"/home/u/.local/share/orvane"_s),
             u"/home/u/.local/share/orvane"_s);
    QCOMPARE(choose_user_files_directory(u"/home/u/orvane"_s, true, u"/home/u/.local/share/x"_s),
             u"/home/u/orvane"_s);
    // User files are recognised by name in any case; a Bible text such as KJV.json is program data
    // and does not count.
    QVERIFY(is_user_file_name(u"Bookmarks.JSON"_s));
    QVERIFY(!is_user_file_name(u"KJV.json"_s));
    // In a folder that can be written, the user's files lie beside the data.
    test::TempAppDir dir;
    QCOMPARE(QFileInfo(app_file(u"notes.xml"_s)).absolutePath(),
             QFileInfo(dir.path()).absoluteFilePath());
}

void TestCommon::file_lookup_ignores_case()
{
    test::TempAppDir dir;
    dir.write(QStringLiteral("kjv.json"), "[]");
    dir.write(QStringLiteral("WEB.JSON"), "[]");
    QCOMPARE(app_file(QStringLiteral("KJV.json")), dir.file(QStringLiteral("kjv.json")));
    QCOMPARE(app_file(QStringLiteral("web.json")), dir.file(QStringLiteral("WEB.JSON")));
    // With no match in any case, the path comes back with the name as asked, so a caller can
    // create the file there.
    QCOMPARE(app_file(QStringLiteral("none.json")), dir.file(QStringLiteral("none.json")));
    QCOMPARE(get_base_path(), dir.path());

    // Two names of one file in different cases: the same one is found whichever came first,
    // however the file system orders its entries.
    for (const bool upper_first : {true, false}) {
        test::TempAppDir twice;
        const QStringList names = upper_first ? QStringList{u"Cards.json"_s, u"cards.JSON"_s}
                                              : QStringList{u"cards.JSON"_s, u"Cards.json"_s};
        for (const QString &name : names)
            twice.write(name, "[]");
        // The asked name matches neither file exactly, so this shows a fixed choice between the
        // two and not an exact match winning.
        QCOMPARE(app_file(u"CARDS.json"_s), twice.file(u"Cards.json"_s));
    }
}

namespace {

// Gives the folder a modification time long past, as a program folder has between two changes,
// so that its listing is kept; each call sets another time, as a real change would.
void settle_folder(const QString &path)
{
    // Static, so the count runs on over calls and data rows: the folder is dated 3599 seconds ago,
    // then 3598, and so on. The time moves forward by at least a second per call and stays well in
    // the past for the few calls made here.
    static qint64 seconds_ago = 3600;
    --seconds_ago;
    const qint64 when = QDateTime::currentSecsSinceEpoch() - seconds_ago;
    const timespec times[2] = {{time_t(when), 0}, {time_t(when), 0}};
    QCOMPARE(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

} // namespace

void TestCommon::file_lookup_follows_folder_changes_data()
{
    QTest::addColumn<bool>("settled");
    // Just changed: the folder is listed again at each call. Settled: the kept listing serves
    // until the next change moves the folder's time.
    QTest::newRow("just changed") << false;
    QTest::newRow("settled between changes") << true;
}

void TestCommon::file_lookup_follows_folder_changes()
{
    QFETCH(bool, settled);
    test::TempAppDir dir;
    for (int i = 0; i < 300; ++i) // a program folder after the import has many files
        dir.write(u"page_%1.html"_s.arg(i), "x");
    QDir folder(dir.path());
    const auto lookup = [&](const QString &name) {
        // Settling comes before the lookup and after the change made by the caller, so the new
        // folder time is what tells the lookup that its kept listing is old.
        if (settled)
            settle_folder(dir.path());
        const QString first = app_file(name);
        // Asked twice, so the second answer comes from what the first one kept.
        const QString second = app_file(name);
        // Differing answers become a text that equals no path, so the caller's comparison fails
        // and shows both.
        return first == second ? first : u"answers differ: %1, %2"_s.arg(first, second);
    };

    QCOMPARE(lookup(u"Notes.XML"_s), dir.file(u"Notes.XML"_s));
    dir.write(u"notes.xml"_s, "<notes/>");
    QCOMPARE(lookup(u"Notes.XML"_s), dir.file(u"notes.xml"_s));
    // A rename that changes nothing but case leaves the same number of files, yet the kept name
    // must be replaced.
    QVERIFY(folder.rename(u"notes.xml"_s, u"NOTES.xml"_s));
    QCOMPARE(lookup(u"Notes.XML"_s), dir.file(u"NOTES.xml"_s));
    QVERIFY(folder.remove(u"NOTES.xml"_s));
    QCOMPARE(lookup(u"Notes.XML"_s), dir.file(u"Notes.XML"_s));

    // A name of another case arriving in a folder listed a moment ago, with no lookup between.
    QCOMPARE(lookup(u"KJV.json"_s), dir.file(u"KJV.json"_s));
    dir.write(u"kjv.JSON"_s, "[]");
    // Asked through app_file directly, since lookup would set the folder time back. The write and
    // the removal can fall so close together that the folder's time hardly moves, and both must
    // still be seen.
    QCOMPARE(app_file(u"KJV.json"_s), dir.file(u"kjv.JSON"_s));
    QVERIFY(folder.remove(u"kjv.JSON"_s));
    QCOMPARE(app_file(u"KJV.json"_s), dir.file(u"KJV.json"_s));
}

// Four threads look up one name while the main thread renames the file back and forth 50 times.
void TestCommon::file_lookup_from_several_threads()
{
    // Worker threads look files up while the folder changes under them: each answer is one of
    // the two the folder has held, and the last one is right.
    test::TempAppDir dir;
    for (int i = 0; i < 300; ++i)
        dir.write(u"page_%1.html"_s.arg(i), "x");
    dir.write(u"cards.json"_s, "[]");
    const QString lower = dir.file(u"cards.json"_s);
    const QString upper = dir.file(u"CARDS.json"_s);
    std::atomic<bool> stop = false;
    std::atomic<int> wrong = 0;
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            while (!stop) {
                const QString path = find_file_ci(dir.path(), u"Cards.Json"_s);
                // The name as asked is accepted as well, the answer for a lookup that finds
                // neither spelling.
                if (path != lower && path != upper && path != dir.file(u"Cards.Json"_s))
                    ++wrong;
            }
        });
    }
    QDir folder(dir.path());
    for (int i = 0; i < 50; ++i) {
        QVERIFY(folder.rename(u"cards.json"_s, u"CARDS.json"_s));
        QVERIFY(folder.rename(u"CARDS.json"_s, u"cards.json"_s));
    }
    // The readers loop until this is set, so it has to come before the joins.
    stop = true;
    for (std::thread &reader : readers)
        reader.join();
    QCOMPARE(wrong.load(), 0);
    // Each round ends with the lower-case name, so that is the one the folder holds now.
    QCOMPARE(find_file_ci(dir.path(), u"Cards.Json"_s), lower);
}

void TestCommon::atomic_write_replaces_whole_file()
{
    test::TempAppDir dir;
    const QString path = dir.file(QStringLiteral("bookmarks.json"));
    dir.write(QStringLiteral("bookmarks.json"), QByteArray(1000, 'x'));
    // The new content is far shorter than the 1000 bytes before it, so any remainder of the old
    // file would show in the comparison below.
    QCOMPARE(save_file_atomically(path, "[]"), QString());
    QCOMPARE(dir.read(QStringLiteral("bookmarks.json")), QByteArray("[]"));
}

void TestCommon::failed_write_keeps_old_file()
{
    test::TempAppDir dir;
    // A target inside a missing folder cannot be written.
    QVERIFY(!save_file_atomically(dir.file(QStringLiteral("missing/notes.xml")), "x").isEmpty());
    // A target that is a folder cannot be replaced: the folder stays.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken")));
    QVERIFY(!save_file_atomically(dir.file(QStringLiteral("taken")), "x").isEmpty());
    QVERIFY(QFileInfo(dir.file(QStringLiteral("taken"))).isDir());
}

void TestCommon::atomic_write_keeps_the_mode_data()
{
    QTest::addColumn<int>("before"); // -1: no file yet
    QTest::addColumn<int>("umask");
    QTest::addColumn<int>("after");
    // Umask 077 would cut a newly made file down to 0600, so the old file's mode has to be carried
    // over to its replacement.
    QTest::newRow("0644 stays 0644") << 0644 << 077 << 0644;
    QTest::newRow("0600 stays 0600") << 0600 << 022 << 0600;
    // Umask 0 would let a new file be wider than 0640; the replacement must not gain permissions
    // either.
    QTest::newRow("0640 stays 0640 under another umask") << 0640 << 0 << 0640;
    // A new file gets what an ordinary create gives, 0666 without the umask bits: 022 leaves 0644,
    // 077 leaves 0600 and 002 leaves 0664.
    QTest::newRow("new file, umask 022") << -1 << 022 << 0644;
    QTest::newRow("new file, umask 077") << -1 << 077 << 0600;
    QTest::newRow("new file, umask 002") << -1 << 002 << 0664;
}

void TestCommon::atomic_write_keeps_the_mode()
{
    QFETCH(int, before);
    QFETCH(int, umask);
    QFETCH(int, after);
    test::TempAppDir dir;
    const QString path = dir.file(QStringLiteral("bookmarks.json"));
    const QByteArray native = QFile::encodeName(path);
    if (before >= 0) {
        dir.write(QStringLiteral("bookmarks.json"), "[1]");
        QCOMPARE(::chmod(native.constData(), mode_t(before)), 0);
    }
    // The umask belongs to the whole process. It is put back before the first check that follows,
    // because a failing QCOMPARE returns at once and would leave it changed for later tests. The
    // local named umask hides the function, hence the leading colons.
    const mode_t old_mask = ::umask(mode_t(umask));
    const QString error = save_file_atomically(path, "[2]");
    ::umask(old_mask);
    QCOMPARE(error, QString());
    struct stat st;
    QCOMPARE(::stat(native.constData(), &st), 0);
    // The mask strips the file type bits from st_mode and leaves the permissions.
    QCOMPARE(int(st.st_mode & 0777), after);
    QCOMPARE(dir.read(QStringLiteral("bookmarks.json")), QByteArray("[2]"));
}

void TestCommon::links_are_written_through_or_replaced()
{
    test::TempAppDir dir;
    // A link the user made to a file of theirs: the file is rewritten and the link stays.
    const QString kept = dir.file(QStringLiteral("elsewhere.json"));
    const QString link = dir.file(QStringLiteral("bookmarks.json"));
    dir.write(QStringLiteral("elsewhere.json"), "[1]");
    QVERIFY(QFile::link(kept, link));
    QCOMPARE(save_file_atomically(link, "[2]"), QString());
    // Replacing the link itself would leave the user's real file with the old content, so both the
    // link and its target are checked.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(dir.read(QStringLiteral("elsewhere.json")), QByteArray("[2]"));
    // A link to nothing is replaced by the file, never followed to where it points.
    const QString dangling = dir.file(QStringLiteral("cards.json"));
    QVERIFY(QFile::link(dir.file(QStringLiteral("nowhere.json")), dangling));
    QCOMPARE(save_file_atomically(dangling, "[3]"), QString());
    QVERIFY(!QFileInfo(dangling).isSymLink());
    QVERIFY(!dir.exists(QStringLiteral("nowhere.json")));
    QCOMPARE(dir.read(QStringLiteral("cards.json")), QByteArray("[3]"));
    // Nothing but the three is left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

// A missing file and one that cannot be read are told apart, so a caller can start empty in the
// first case without taking the second for it. A folder under the file's name serves as the
// unreadable case.
void TestCommon::read_user_file_statuses()
{
    test::TempAppDir dir;
    QCOMPARE(read_user_file(dir.file(QStringLiteral("absent.json"))).status,
             UserFileStatus::Missing);
    dir.write(QStringLiteral("present.json"), "[1]");
    const UserFile present = read_user_file(dir.file(QStringLiteral("present.json")));
    QCOMPARE(present.status, UserFileStatus::Ok);
    QCOMPARE(present.bytes, QByteArray("[1]"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("adir.json")));
    QCOMPARE(read_user_file(dir.file(QStringLiteral("adir.json"))).status, UserFileStatus::IoError);
}

// The damaged file is moved, not copied: its old name is free again, and its bytes stay readable
// under the returned path.
void TestCommon::corrupt_file_is_set_aside()
{
    test::TempAppDir dir;
    dir.write(QStringLiteral("cards.json"), "{broken");
    const QString aside = set_aside_corrupt_file(dir.file(QStringLiteral("cards.json")));
    QVERIFY(!aside.isEmpty());
    QVERIFY(aside.contains(QStringLiteral("cards.json.corrupt-")));
    QVERIFY(!dir.exists(QStringLiteral("cards.json")));
    QFile kept(aside);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("{broken"));
}

// Nothing here needs widgets, so the test runs without a GUI application or a display.
QTEST_GUILESS_MAIN(TestCommon)
#include "test_common.moc"
