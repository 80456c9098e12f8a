// Backup and restore of the user's files, with real archives written and read by the ZIP library.
#include "records/backup/user_data_backup.h"
#include "temp_app_dir.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;
using namespace orvane;

namespace {

// One archive entry, used in both directions: unzip fills it from a real archive and zip_members
// writes it into one. It stays an aggregate with the flag last and defaulted, so test rows can
// write just a name and its bytes in braces.
struct Member
{
    // Written into the archive exactly as given, so it may hold "../" or a leading slash.
    QString name;
    QByteArray bytes;
    // Written as they stand for deflated data, declared to unpack to 40 MB with a checksum that
    // cannot match: unpacking them fails, so a member that is never unpacked shows as harmless.
    bool undeflatable = false;
};

// Lists the members in archive order with their unpacked bytes, keeping duplicates. A path that
// cannot be opened gives an empty list, so a test comparing names against it fails there.
QList<Member> unzip(const QString &path)
{
    QList<Member> members;
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip))
        return members;
    // goToFirstFile is false for an archive without members, so the loop body is skipped and the
    // list stays empty.
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFile file(&zip);
        file.open(QIODevice::ReadOnly);
        members.append({zip.getCurrentFileName(), file.readAll()});
    }
    return members;
}

// Writes the members in the given order, without checking names for duplicates or paths, which is
// what the hostile rows need. False means that the archive could not be opened, a member could not
// be started or closing failed.
bool zip_members(const QString &path, const QList<Member> &members)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const Member &m : members) {
        QuaZipFile file(&zip);
        QuaZipNewInfo info(m.name);
        // Counts only for the raw branch below; the ordinary branch builds a fresh info and lets
        // the library work out size and checksum while it compresses.
        info.uncompressedSize = 40 * 1024 * 1024;
        // The final true selects raw mode: the bytes go in uncompressed by the library, under the
        // declared method, with the checksum and unpacked size taken from the caller instead of
        // computed.
        if (!(m.undeflatable ? file.open(QIODevice::WriteOnly, info, nullptr, 0x12345678,
                                         Z_DEFLATED, Z_DEFAULT_COMPRESSION, true)
                             : file.open(QIODevice::WriteOnly, QuaZipNewInfo(m.name))))
            return false;
        file.write(m.bytes);
        // A member has to be closed before the next one can be opened in the same archive.
        file.close();
    }
    // Closing writes the central directory, so the error code is asked for only after it; before
    // that the archive is not complete.
    zip.close();
    return zip.getZipError() == ZIP_OK;
}

// Reduces members to their names, so that order and completeness can be compared in one step.
QStringList names(const QList<Member> &members)
{
    QStringList out;
    for (const Member &m : members)
        out.append(m.name);
    return out;
}

} // namespace

// Lets lists of Member travel through the test data table. The macro specializes a Qt template, so
// it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Member)

class TestBackup : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::TempAppDir> dir;
    // Gives every user file content of its own: the name inside makes a mix-up between files
    // visible, and the two-byte "é" with both "\n" and "\r\n" reveals any text or line-end
    // conversion on the way through an archive.
    void write_all_nine()
    {
        for (const UserDataFile &file : user_data_files()) {
            QFile out(file.path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("content of " + file.name.toUtf8() + "\n\xc3\xa9\r\n");
        }
    }
    // Reads raw bytes by full path. A file that cannot be opened and an empty one both give an
    // empty array.
    QByteArray read(const QString &path) const
    {
        QFile in(path);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so no row sees files left by
    // another.
    void init() { dir = std::make_unique<test::TempAppDir>(); }
    void cleanup() { dir.reset(); }

    void archive_holds_the_files_in_order_and_their_description();
    void only_existing_files_are_stored_and_reported();
    void target_that_is_a_user_file_is_refused();
    void failures_leave_no_archive_and_keep_the_old_one();
    void unreadable_files_are_left_out_data();
    void unreadable_files_are_left_out();
    void restore_round_trip_byte_for_byte();
    void archive_without_info_lists_its_members();
    void hostile_archives_data();
    void hostile_archives();
    void failed_restore_changes_nothing();
    void restore_keeps_each_files_mode_data();
    void restore_keeps_each_files_mode();
};

void TestBackup::archive_holds_the_files_in_order_and_their_description()
{
    write_all_nine();
    const QString target = dir->file(u"out.orvbackup"_s);
    // The 250 milliseconds matter: the description must show them as six digits, ".250000", while
    // the file name further down stops at the seconds.
    const QDateTime when(QDate(2024, 1, 31), QTime(14, 5, 9, 250));
    const BackupResult result = write_backup(target, when);
    QVERIFY2(result.ok(), qPrintable(result.error));
    const QList<Member> members = unzip(target);
    // The order is part of the check: the user files come first, in the order of
    // user_data_files(), and the description comes last.
    QCOMPARE(names(members),
             (QStringList{u"bookmarks.json"_s, u"memorization_cards.json"_s,
                          u"reading_plan_progress.json"_s, u"study_journal.json"_s, u"notes.xml"_s,
                          u"highlights.xml"_s, u"preferences.json"_s, u"current_theme.json"_s,
                          u"coursetracker.xml"_s, u"backup_info.json"_s}));
    QCOMPARE(members[8].bytes, dir->read(u"coursetracker.xml"_s));
    QCOMPARE(members[0].bytes, dir->read(u"bookmarks.json"_s));
    // The description is spelled out by hand rather than built with a JSON writer, so indentation,
    // key order and the missing final newline are all compared byte for byte.
    QByteArray expected = "{\n  \"backup_date\": \"2024-01-31T14:05:09.250000\",\n  "
                          "\"app_version\": \"Orvane 1.0\",\n  \"files_included\": [";
    const auto files = user_data_files();
    for (std::size_t i = 0; i < files.size(); ++i) {
        // The first arg call fills %1 to %3 together and leaves %4 for the size. For
        // bookmarks.json that is 30: 11 bytes of "content of ", 14 of the name, 1 for the newline,
        // 2 for "é" and 2 for "\r\n".
        expected += QStringLiteral("%1\n    {\n      \"filename\": \"%2\",\n      "
                                   "\"description\": \"%3\",\n      \"size\": %4\n    }")
                        .arg(i ? u","_s : QString(), files[i].name, files[i].description)
                        .arg(read(files[i].path).size())
                        .toUtf8();
    }
    expected += "\n  ]\n}";
    QCOMPARE(members.last().bytes, expected);
    QCOMPARE(backup_file_name(when), u"Orvane_Backup_20240131_140509.orvbackup"_s);
}

void TestBackup::only_existing_files_are_stored_and_reported()
{
    dir->write(u"bookmarks.json"_s, "[]");
    const QString target = dir->file(u"b.orvbackup"_s);
    const BackupResult result = write_backup(target, QDateTime::currentDateTime());
    QVERIFY(result.ok());
    // The description member is in the archive but is not counted among the stored files.
    QCOMPARE(result.stored.size(), 1u);
    QCOMPARE(result.stored[0].description, u"Bookmarks"_s);
    QCOMPARE(names(unzip(target)), (QStringList{u"bookmarks.json"_s, u"backup_info.json"_s}));
}

// The target is itself one of the files to back up, so writing the archive there would destroy its
// source. The content is read again to show that the refusal came before any write.
void TestBackup::target_that_is_a_user_file_is_refused()
{
    dir->write(u"bookmarks.json"_s, "[1]");
    const BackupResult result = write_backup(dir->file(u"bookmarks.json"_s), QDateTime());
    QCOMPARE(result.error, u"The backup file cannot replace a user data file."_s);
    QCOMPARE(dir->read(u"bookmarks.json"_s), "[1]"_ba);
}

void TestBackup::failures_leave_no_archive_and_keep_the_old_one()
{
    dir->write(u"bookmarks.json"_s, "[]");
    // The missing folder makes the write fail, and the next check shows it is not created on the
    // way.
    QVERIFY(!write_backup(dir->file(u"no folder/x.orvbackup"_s), QDateTime()).ok());
    QVERIFY(!QFileInfo::exists(dir->file(u"no folder"_s)));
    // An earlier archive at the target is replaced whole, and no temporary file is left.
    dir->write(u"old.orvbackup"_s, "earlier archive");
    QVERIFY(write_backup(dir->file(u"old.orvbackup"_s), QDateTime::currentDateTime()).ok());
    QCOMPARE(names(unzip(dir->file(u"old.orvbackup"_s))).size(), 2);
    // The two are bookmarks.json and the archive. Hidden files are counted too, so a temporary
    // file with a leading dot would also be noticed.
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// A folder at the file's name cannot be read as a file whoever runs the test, whereas permission
// bits would not stop root.
void TestBackup::unreadable_files_are_left_out_data()
{
    QTest::addColumn<QStringList>("readable");
    QTest::addColumn<QStringList>("unreadable"); // folders at the file's name
    QTest::newRow("one of three cannot be read: the rest is stored")
        << QStringList{u"bookmarks.json"_s, u"coursetracker.xml"_s} << QStringList{u"notes.xml"_s};
    QTest::newRow("none can be read: no archive")
        << QStringList{} << QStringList{u"notes.xml"_s, u"preferences.json"_s};
}

void TestBackup::unreadable_files_are_left_out()
{
    QFETCH(QStringList, readable);
    QFETCH(QStringList, unreadable);
    for (const QString &name : readable)
        dir->write(name, "[]");
    for (const QString &name : unreadable)
        QVERIFY(QDir(dir->path()).mkdir(name));
    const QString target = dir->file(u"x.orvbackup"_s);
    const BackupResult result = write_backup(target, QDateTime::currentDateTime());
    // With nothing readable the whole backup fails, and the error has one line per file, hence the
    // count of split lines. With at least one readable file the backup succeeds and the others are
    // reported as skipped.
    if (readable.isEmpty()) {
        // Each file is named with its reason, and nothing is written.
        QCOMPARE(result.error.split(u'\n').size(), unreadable.size());
        for (const QString &name : unreadable)
            QVERIFY2(result.error.contains(name + u" cannot be read: "_s), qPrintable(result.error));
        QVERIFY(!QFileInfo::exists(target));
        return;
    }
    QVERIFY2(result.ok(), qPrintable(result.error));
    // The readable names in the data row must be in archive order, since the lists are compared
    // position by position.
    QCOMPARE(names(unzip(target)), readable + QStringList{u"backup_info.json"_s});
    QCOMPARE(result.stored.size(), std::size_t(readable.size()));
    QCOMPARE(result.skipped.size(), std::size_t(unreadable.size()));
    QCOMPARE(result.skipped[0].name, unreadable[0]);
    QCOMPARE(result.skipped[0].description, u"Jotwell"_s);
    QVERIFY(result.skipped[0].reason.contains(u"not a regular file"_s));
}

// Removing all the files and then writing one again covers both cases of a restore: eight files
// are missing and bookmarks.json is there with other content to be replaced.
void TestBackup::restore_round_trip_byte_for_byte()
{
    write_all_nine();
    std::map<QString, QByteArray> before;
    for (const UserDataFile &file : user_data_files())
        before[file.name] = read(file.path);
    const QString archive = dir->file(u"all.orvbackup"_s);
    QVERIFY(write_backup(archive, QDateTime::currentDateTime()).ok());
    for (const UserDataFile &file : user_data_files())
        QVERIFY(QFile::remove(file.path));
    dir->write(u"bookmarks.json"_s, "changed since");

    const BackupContents contents = read_backup(archive);
    QCOMPARE(contents.status, BackupContents::Status::Ok);
    QCOMPARE(contents.listed.size(), 9u);
    QCOMPARE(contents.listed[4].description, u"Jotwell"_s);
    const RestoreResult result = restore_backup(contents);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.restored, 9);
    for (const UserDataFile &file : user_data_files())
        QCOMPARE(read(file.path), before[file.name]);
    // Nothing of the restore's own is left beside the files.
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files).size(), 10);
}

// Without a description the date falls back to "Unknown" and the members themselves are listed, an
// unknown one under its own name. Listing is not restoring: two are listed, but only
// bookmarks.json is written.
void TestBackup::archive_without_info_lists_its_members()
{
    const QString archive = dir->file(u"bare.orvbackup"_s);
    QVERIFY(zip_members(archive, {{u"bookmarks.json"_s, "[]"}, {u"KJV.json"_s, "{}"}}));
    const BackupContents contents = read_backup(archive);
    QCOMPARE(contents.date, u"Unknown"_s);
    QCOMPARE(contents.listed.size(), 2u);
    QCOMPARE(contents.listed[1].description, u"KJV.json"_s);
    QCOMPARE(restore_backup(contents).restored, 1);
    QVERIFY(!dir->exists(u"KJV.json"_s));
    QCOMPARE(dir->read(u"bookmarks.json"_s), "[]"_ba);
}

// Each row is an archive and what must come of it. A row that ends as Damaged or NotZip must leave
// bookmarks.json as it was.
void TestBackup::hostile_archives_data()
{
    QTest::addColumn<QList<Member>>("members");
    QTest::addColumn<QByteArray>("raw"); // used instead of members when set
    QTest::addColumn<int>("status");     // BackupContents::Status
    QTest::addColumn<int>("restored");
    QTest::addColumn<QByteArray>("bookmarks"); // bookmarks.json afterwards
    // Has to equal what hostile_archives writes into bookmarks.json before reading the archive.
    const QByteArray kept = "[\"kept\"]";
    // Names are matched whole, not by their last part, so the archive reads as Ok but has nothing
    // to restore.
    QTest::newRow("paths in member names select nothing")
        << QList<Member>{{u"../bookmarks.json"_s, "evil"},
                         {u"/tmp/bookmarks.json"_s, "evil"},
                         {u"sub/bookmarks.json"_s, "evil"},
                         {u"..\\notes.xml"_s, "evil"}}
        << QByteArray() << int(BackupContents::Status::Ok) << 0 << kept;
    QTest::newRow("duplicate names: the later one")
        << QList<Member>{{u"bookmarks.json"_s, "first"}, {u"bookmarks.json"_s, "second"}}
        << QByteArray() << int(BackupContents::Status::Ok) << 1 << "second"_ba;
    // One byte over the limit. Zeros compress to very little, so the archive itself stays small
    // and only the unpacked size can give it away.
    QTest::newRow("a member unpacking beyond the limit")
        << QList<Member>{{u"bookmarks.json"_s, QByteArray(MAX_BACKUP_MEMBER_SIZE + 1, '\0')}}
        << QByteArray() << int(BackupContents::Status::Damaged) << 0 << kept;
    // The brackets are balanced and therefore valid JSON; it is the depth of 100,000 that has to
    // be turned down, which the row with a lone "{" does not cover.
    QTest::newRow("info nested beyond the user files' limit")
        << QList<Member>{{u"bookmarks.json"_s, "x"},
                         {u"backup_info.json"_s, QByteArray(100'000, '[') + QByteArray(100'000, ']')}}
        << QByteArray() << int(BackupContents::Status::Damaged) << 0 << kept;
    // Unpacking either of the broken members would fail, so status Ok with bookmarks.json restored
    // shows that they were passed over by name.
    QTest::newRow("members of other names are never unpacked")
        << QList<Member>{{u"KJV.json"_s, "\xff\xff\xff\xff", true},
                         {u"bookmarks.json"_s, "restored"},
                         {u"other.bin"_s, "\xff\xff", true}}
        << QByteArray() << int(BackupContents::Status::Ok) << 1 << "restored"_ba;
    // The same broken bytes under a user file's name do have to be unpacked, and then the whole
    // archive counts as damaged.
    QTest::newRow("a user file's member that cannot be unpacked")
        << QList<Member>{{u"bookmarks.json"_s, "\xff\xff\xff\xff", true}} << QByteArray()
        << int(BackupContents::Status::Damaged) << 0 << kept;
    QTest::newRow("info that is not JSON")
        << QList<Member>{{u"bookmarks.json"_s, "x"}, {u"backup_info.json"_s, "{"}} << QByteArray()
        << int(BackupContents::Status::Damaged) << 0 << kept;
    QTest::newRow("text renamed") << QList<Member>{} << "just some text"_ba
                                  << int(BackupContents::Status::NotZip) << 0 << kept;
}

// Runs a row against a folder that already holds bookmarks.json, and restores only if the archive
// was read as Ok. The final checks run for every status, so a rejected archive must leave the file
// untouched too.
void TestBackup::hostile_archives()
{
    QFETCH(QList<Member>, members);
    QFETCH(QByteArray, raw);
    QFETCH(int, status);
    QFETCH(int, restored);
    QFETCH(QByteArray, bookmarks);
    dir->write(u"bookmarks.json"_s, "[\"kept\"]");
    const QString archive = dir->file(u"hostile.orvbackup"_s);
    if (raw.isEmpty())
        QVERIFY(zip_members(archive, members));
    else
        dir->write(u"hostile.orvbackup"_s, raw);
    const BackupContents contents = read_backup(archive);
    QCOMPARE(int(contents.status), status);
    if (contents.status == BackupContents::Status::Ok) {
        const RestoreResult result = restore_backup(contents);
        QCOMPARE(result.restored, restored);
        // Nothing to put back is a failure, never "restored 0 files".
        QCOMPARE(result.ok(), restored > 0);
        QCOMPARE(contents.holds_user_data(), restored > 0);
        // read_backup keeps only members it has a use for, so foreign names do not even reach
        // restore_backup.
        for (const BackupContents::Member &member : contents.members)
            QVERIFY(member.name == u"bookmarks.json" || member.name == u"backup_info.json");
    }
    QCOMPARE(dir->read(u"bookmarks.json"_s), bookmarks);
    // The path is shared with the rest of the system and something else may have put a file there,
    // so only the row's own content counts as an escape.
    QVERIFY(!QFileInfo::exists(u"/tmp/bookmarks.json"_s) ||
            read(u"/tmp/bookmarks.json"_s) != "evil");
    QVERIFY(!QFileInfo::exists(QDir(dir->path()).filePath(u"../bookmarks.json"_s)));
}

void TestBackup::failed_restore_changes_nothing()
{
    write_all_nine();
    const QString archive = dir->file(u"all.orvbackup"_s);
    QVERIFY(write_backup(archive, QDateTime::currentDateTime()).ok());
    // A damaged member: a byte of its compressed data changed, so its checksum fails.
    QByteArray bytes = dir->read(u"all.orvbackup"_s);
    // The first match is the name in the first member's header. The name has 14 characters, so
    // adding 20 lands six bytes after its end. XOR with a nonzero value is sure to change the
    // byte.
    const qsizetype at = bytes.indexOf("bookmarks.json") + 20;
    bytes[at] = char(bytes[at] ^ 0x55);
    dir->write(u"damaged.orvbackup"_s, bytes);
    const BackupContents damaged = read_backup(dir->file(u"damaged.orvbackup"_s));
    QCOMPARE(damaged.status, BackupContents::Status::Damaged);

    // A file that cannot be moved aside late in the restore: every file moved before it is put
    // back, and none is left replaced.
    dir->write(u"bookmarks.json"_s, "current");
    const BackupContents contents = read_backup(archive);
    // A folder with something in it can be neither overwritten by renaming a file onto it nor
    // deleted by a plain remove, so the name needed for moving study_journal.json aside stays
    // taken.
    QVERIFY(QDir(dir->path()).mkpath(u"study_journal.json.restore-old/busy"_s));
    const RestoreResult result = restore_backup(contents);
    QVERIFY(!result.ok());
    // Only this file differs from its archived copy, so it is the one that shows whether a
    // replacement was left behind. The loop below shows that the other eight are back under their
    // names.
    QCOMPARE(dir->read(u"bookmarks.json"_s), "current"_ba);
    for (const UserDataFile &file : user_data_files()) {
        if (file.name != u"bookmarks.json")
            QVERIFY(read(file.path).startsWith("content of " + file.name.toUtf8()));
    }
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files).size(), 11); // nine files, two archives
}

void TestBackup::restore_keeps_each_files_mode_data()
{
    QTest::addColumn<int>("before"); // -1: not there before the restore
    QTest::addColumn<int>("after");
    QTest::newRow("0644 stays 0644") << 0644 << 0644;
    QTest::newRow("0600 stays 0600") << 0600 << 0600;
    // 0666 without the bits of 022 gives 0644, matching the umask that the test sets.
    QTest::newRow("a new file follows the umask") << -1 << (0666 & ~022);
}

// The mode is checked through POSIX calls on the file itself. The archive comes from zip_members,
// so it holds no description, only the one file.
void TestBackup::restore_keeps_each_files_mode()
{
    QFETCH(int, before);
    QFETCH(int, after);
    const QString archive = dir->file(u"b.orvbackup"_s);
    QVERIFY(zip_members(archive, {{u"bookmarks.json"_s, "[\"restored\"]"}}));
    const QByteArray native = QFile::encodeName(dir->file(u"bookmarks.json"_s));
    if (before >= 0) {
        dir->write(u"bookmarks.json"_s, "[]");
        // chmod sets the bits exactly, without the umask, so the row's mode is what the restore
        // finds.
        QCOMPARE(::chmod(native.constData(), mode_t(before)), 0);
    }
    // The umask belongs to the whole process. It is fixed here so the new-file row does not depend
    // on the user's setting, and put back before the next check, because a failing QVERIFY2
    // returns at once.
    const mode_t old_mask = ::umask(022);
    const RestoreResult result = restore_backup(read_backup(archive));
    ::umask(old_mask);
    QVERIFY2(result.ok(), qPrintable(result.error));
    struct stat st;
    QCOMPARE(::stat(native.constData(), &st), 0);
    // Masking with 0777 drops the file type bits that st_mode also carries.
    QCOMPARE(int(st.st_mode & 0777), after);
    QCOMPARE(dir->read(u"bookmarks.json"_s), "[\"restored\"]"_ba);
}

// Nothing here needs a window, so this main creates only a core application and the test runs
// without a display.
QTEST_GUILESS_MAIN(TestBackup)
#include "test_backup.moc"
