// The messages and dialogs around backup and restore, run from the registry as the Tools menu
// runs them.
#include "tool_window_fixture.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace orvane;

// Each test, and each data row, builds a fixture of its own, so neither files nor recorded dialogs
// carry over from one to the next.
class TestBackupActions : public QObject
{
    Q_OBJECT

    static void run(test::ToolWindowFixture &fx, const QString &tool)
    {
        const ToolEntry *entry = fx.registry.lazy_import(tool);
        // A failed QVERIFY returns from this helper only. The test is marked as failed, but its
        // remaining lines still run.
        QVERIFY(entry && entry->run);
        entry->run(ToolContext{});
    }

private Q_SLOTS:
    void nothing_to_back_up();
    void backup_reports_what_it_stored();
    void restore_asks_twice_and_reports();
    void restore_of_a_file_that_is_no_archive();
    void backup_with_an_unreadable_file_names_it();
    void restore_refusals_data();
    void restore_refusals();
    void confirmation_of_a_huge_archive_fits_the_screen();
};

void TestBackupActions::nothing_to_back_up()
{
    test::ToolWindowFixture fx;
    run(fx, u"backup_user_data"_s);
    QCOMPARE(fx.dialogs.last().title, u"No Data to Backup"_s);
    QVERIFY(fx.dialogs.last().text.startsWith(u"No user data files found to backup.\n\n"_s));
}

void TestBackupActions::backup_reports_what_it_stored()
{
    test::ToolWindowFixture fx;
    fx.dir.write(u"bookmarks.json"_s, "[]");
    run(fx, u"backup_user_data"_s); // cancelled: nothing said, nothing written
    QVERIFY(fx.dialogs.messages.isEmpty());
    // The path that the file dialog answers with in the next run.
    fx.dialogs.file_answers = {fx.dir.file(u"mine.orvbackup"_s)};
    run(fx, u"backup_user_data"_s);
    QCOMPARE(fx.dialogs.last().title, u"Backup Successful"_s);
    QCOMPARE(fx.dialogs.last().text,
             u"User data backed up successfully!\n\nBackup file: mine.orvbackup\n\nBacked up "
             "data:\n• Bookmarks\n\nTotal files: 1"_s);
    // Now the user's own data file is picked as the target: the backup must refuse, and the last
    // check shows that the file kept its content.
    fx.dialogs.file_answers = {fx.dir.file(u"bookmarks.json"_s)};
    run(fx, u"backup_user_data"_s);
    QCOMPARE(fx.dialogs.last().title, u"Backup Failed"_s);
    QCOMPARE(fx.dialogs.last().text, u"Failed to create backup file.\n\nError: The backup file "
                                     "cannot replace a user data file."_s);
    QCOMPARE(fx.dir.read(u"bookmarks.json"_s), "[]"_ba);
}

// Three restores of one backup: refused at the first question, refused at the confirmation, then
// carried out. Only the last may change bookmarks.json.
void TestBackupActions::restore_asks_twice_and_reports()
{
    test::ToolWindowFixture fx;
    fx.dir.write(u"bookmarks.json"_s, "[\"backed up\"]");
    fx.dialogs.file_answers = {fx.dir.file(u"b.orvbackup"_s)};
    run(fx, u"backup_user_data"_s);
    // The file now differs from its backup, so its content tells whether a restore has written
    // anything.
    fx.dir.write(u"bookmarks.json"_s, "[\"later\"]");
    // Drops the messages of the backup, so that the count below covers the restore alone.
    fx.dialogs.clear();

    run(fx, u"restore_user_data"_s); // No to the first question
    QCOMPARE(fx.dialogs.messages.size(), 1);
    QCOMPARE(fx.dialogs.last().title, u"Restore User Data"_s);

    fx.dialogs.question_answers = {true, false}; // No to the confirmation: nothing written
    fx.dialogs.file_answers = {fx.dir.file(u"b.orvbackup"_s)};
    run(fx, u"restore_user_data"_s);
    QCOMPARE(fx.dialogs.last().title, u"Confirm Restore"_s);
    QVERIFY(fx.dialogs.last().text.contains(u"Files: 1\n\nData to restore:\n• Bookmarks\n\n"
                                            "Continue with restore?"_s));
    QCOMPARE(fx.dir.read(u"bookmarks.json"_s), "[\"later\"]"_ba);

    // The answers are set anew before each run, in the order the questions are asked: first
    // whether to restore at all, then the confirmation.
    fx.dialogs.question_answers = {true, true};
    fx.dialogs.file_answers = {fx.dir.file(u"b.orvbackup"_s)};
    run(fx, u"restore_user_data"_s);
    QCOMPARE(fx.dialogs.last().title, u"Restore Successful"_s);
    QCOMPARE(fx.dialogs.last().text, u"User data restored successfully!\n\nRestored 1 file(s)."
                                     "\n\nPlease restart the application for all changes to "
                                     "take effect."_s);
    QCOMPARE(fx.dir.read(u"bookmarks.json"_s), "[\"backed up\"]"_ba);
}

void TestBackupActions::restore_of_a_file_that_is_no_archive()
{
    test::ToolWindowFixture fx;
    fx.dir.write(u"text.orvbackup"_s, "hello");
    // One answer is enough, since the file is turned down before a confirmation is asked for.
    fx.dialogs.question_answers = {true};
    fx.dialogs.file_answers = {fx.dir.file(u"text.orvbackup"_s)};
    run(fx, u"restore_user_data"_s);
    QCOMPARE(fx.dialogs.last().kind, u"critical"_s);
    QCOMPARE(fx.dialogs.last().text, u"The selected file is not a valid backup file."_s);
}

namespace {

// An archive of the members named, each holding its own name (backup_info.json an empty object).
bool write_archive(const QString &path, const QStringList &names)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const QString &name : names) {
        QuaZipFile member(&zip);
        if (!member.open(QIODevice::WriteOnly, QuaZipNewInfo(name)))
            return false;
        member.write(name == u"backup_info.json" ? QByteArray("{}") : name.toUtf8());
        // A zip archive is written one member at a time, so each is closed before the next one
        // opens.
        member.close();
    }
    zip.close();
    // Read after close(), which writes the archive's directory and can itself fail.
    return zip.getZipError() == ZIP_OK;
}

} // namespace

void TestBackupActions::backup_with_an_unreadable_file_names_it()
{
    test::ToolWindowFixture fx;
    fx.dir.write(u"bookmarks.json"_s, "[]");
    // A folder under the name of a data file cannot be read as a file, whatever rights the user
    // running the tests has.
    QVERIFY(QDir(fx.dir.path()).mkdir(u"notes.xml"_s));
    fx.dialogs.file_answers = {fx.dir.file(u"some.orvbackup"_s)};
    run(fx, u"backup_user_data"_s);
    QCOMPARE(fx.dialogs.last().kind, u"warning"_s);
    QCOMPARE(fx.dialogs.last().title, u"Backup finished with problems"_s);
    // The total counts what was stored: bookmarks.json is in, notes.xml is only named with its
    // reason.
    QCOMPARE(fx.dialogs.last().text,
             u"Some user data could not be backed up.\n\nBackup file: some.orvbackup\n\n"
             "Backed up data:\n• Bookmarks\n\nTotal files: 1\n\nNot backed up:\n"
             "• Jotwell (notes.xml): notes.xml is not a regular file"_s);
    QVERIFY(fx.dir.exists(u"some.orvbackup"_s));

    // Nothing readable: the backup fails, naming the file and why.
    QVERIFY(QFile::remove(fx.dir.file(u"bookmarks.json"_s)));
    // The archive of the first run has to go, or the last check could not tell that the failed
    // backup left none.
    QVERIFY(QFile::remove(fx.dir.file(u"some.orvbackup"_s)));
    fx.dialogs.file_answers = {fx.dir.file(u"some.orvbackup"_s)};
    run(fx, u"backup_user_data"_s);
    // With nothing stored it is a critical box; the partial backup above gave a warning.
    QCOMPARE(fx.dialogs.last().kind, u"critical"_s);
    QCOMPARE(fx.dialogs.last().title, u"Backup Failed"_s);
    QCOMPARE(fx.dialogs.last().text,
             u"Failed to create backup file.\n\nError: notes.xml cannot be read: notes.xml is not "
             "a regular file"_s);
    QVERIFY(!fx.dir.exists(u"some.orvbackup"_s));
}

void TestBackupActions::restore_refusals_data()
{
    // The column's name and type must match the QFETCH in restore_refusals.
    QTest::addColumn<QStringList>("members");
    QTest::newRow("no user file among the members") << QStringList{u"KJV.json"_s, u"notes.txt"_s};
    // The description alone does not count as user data.
    QTest::newRow("nothing but the description") << QStringList{u"backup_info.json"_s};
}

void TestBackupActions::restore_refusals()
{
    QFETCH(QStringList, members);
    test::ToolWindowFixture fx;
    fx.dir.write(u"bookmarks.json"_s, "[\"mine\"]");
    QVERIFY(write_archive(fx.dir.file(u"a.orvbackup"_s), members));
    // The second Yes would let a confirmation through. If one were asked, it would show as a third
    // message beside the first question and the error.
    fx.dialogs.question_answers = {true, true};
    fx.dialogs.file_answers = {fx.dir.file(u"a.orvbackup"_s)};
    run(fx, u"restore_user_data"_s);
    // Refused before the confirmation: nothing to confirm, nothing written.
    QCOMPARE(fx.dialogs.messages.size(), 2);
    QCOMPARE(fx.dialogs.last().kind, u"critical"_s);
    QCOMPARE(fx.dialogs.last().title, u"Restore Failed"_s);
    QCOMPARE(fx.dialogs.last().text, u"Failed to restore user data.\n\nError: The backup file holds "
                                     "none of the user data files."_s);
    QCOMPARE(fx.dir.read(u"bookmarks.json"_s), "[\"mine\"]"_ba);
}

// A restore that lists thousands of members, some with awkward names, must still ask its question
// in a box that fits the screen, with one line to each name it shows.
void TestBackupActions::confirmation_of_a_huge_archive_fits_the_screen()
{
    test::ToolWindowFixture fx;
    // A name far longer than the archive library expects, and names that would break lines.
    QStringList members{u"bookmarks.json"_s, u"two\nlines.txt"_s, u"carriage\rreturn\ttab.txt"_s,
                        QString(5000, u'x') + u".txt"_s};
    // With the four names above this makes 4 + 2998 = 3002 members, the number the message has to
    // give.
    for (int i = 0; i < 2998; ++i)
        members.append(u"member_%1.txt"_s.arg(i));
    QVERIFY(write_archive(fx.dir.file(u"huge.orvbackup"_s), members));
    // Yes to the restore, No to the confirmation: the text gets built, but nothing is unpacked, as
    // the last check confirms.
    fx.dialogs.question_answers = {true, false};
    fx.dialogs.file_answers = {fx.dir.file(u"huge.orvbackup"_s)};
    run(fx, u"restore_user_data"_s);
    QCOMPARE(fx.dialogs.last().title, u"Confirm Restore"_s);
    const QString text = fx.dialogs.last().text;
    QVERIFY(text.contains(u"Files: 3002\n"_s));
    const QStringList lines = text.split(u'\n');
    // The names start on the line after this heading.
    const qsizetype first = lines.indexOf(u"Data to restore:"_s) + 1;
    // A blank line stands between "and N more" and the question, so two lines up from the question
    // is the "and N more" line.
    const qsizetype last = lines.indexOf(u"Continue with restore?"_s) - 2;
    QCOMPARE(lines[first], u"• bookmarks.json"_s);
    // A line break left inside a name would show here as a line without a bullet.
    for (qsizetype i = first; i < last; ++i)
        QVERIFY2(lines[i].startsWith(u"• "_s), qPrintable(lines[i]));
    // The line break in the name is shown as the replacement character U+FFFD.
    QVERIFY(text.contains(u"• two\uFFFDlines.txt\n"_s));
    const qsizetype shown = last - first; // the names before "and N more"
    // Names shown and names left out must add up to all members: with 30 shown, the line has to
    // read "and 2972 more".
    QCOMPARE(lines[last], u"and %1 more"_s.arg(3002 - shown));
    QVERIFY(shown >= 3 && shown < 40);

    // The box itself, as the real seam builds it, fits the screen it would open on.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const std::unique_ptr<QMessageBox> box = make_message_box(
        QMessageBox::Question, nullptr, u"Confirm Restore"_s, text,
        QMessageBox::Yes | QMessageBox::No);
    // The size the box asks for is known without showing it, so the test needs no one to close it.
    const QSize size = box->sizeHint();
    // On failure the message gives both sizes, such as 700x1200 on 800x800.
    QVERIFY2(size.height() <= screen.height() && size.width() <= screen.width(),
             qPrintable(u"%1x%2 on %3x%4"_s.arg(size.width())
                            .arg(size.height())
                            .arg(screen.width())
                            .arg(screen.height())));
    QCOMPARE(fx.dir.exists(u"member_1.txt"_s), false);
}

// Creates the application object that the message box and the screen query need.
QTEST_MAIN(TestBackupActions)
#include "test_backup_actions.moc"
