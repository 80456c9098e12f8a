// The messages and dialogs around backup and restore, run from the registry as the Tools menu
// runs them.
#include "tool_window_fixture.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace orvane;

class TestBackupActions : public QObject
{
    Q_OBJECT

    static void run(test::ToolWindowFixture &fx, const QString &tool)
    {
        const ToolEntry *entry = fx.registry.lazy_import(tool);
        QVERIFY(entry && entry->run);
        entry->run(ToolContext{});
    }

private Q_SLOTS:
    void nothing_to_back_up();
    void backup_reports_what_it_stored();
    void restore_asks_twice_and_reports();
    void restore_of_a_file_that_is_no_archive();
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
    fx.dialogs.file_answers = {fx.dir.file(u"mine.orvbackup"_s)};
    run(fx, u"backup_user_data"_s);
    QCOMPARE(fx.dialogs.last().title, u"Backup Successful"_s);
    QCOMPARE(fx.dialogs.last().text,
             u"User data backed up successfully!\n\nBackup file: mine.orvbackup\n\nBacked up "
             "data:\n• Bookmarks\n\nTotal files: 1"_s);
    fx.dialogs.file_answers = {fx.dir.file(u"bookmarks.json"_s)};
    run(fx, u"backup_user_data"_s);
    QCOMPARE(fx.dialogs.last().title, u"Backup Failed"_s);
    QCOMPARE(fx.dialogs.last().text, u"Failed to create backup file.\n\nError: The backup file "
                                     "cannot replace a user data file."_s);
    QCOMPARE(fx.dir.read(u"bookmarks.json"_s), "[]"_ba);
}

void TestBackupActions::restore_asks_twice_and_reports()
{
    test::ToolWindowFixture fx;
    fx.dir.write(u"bookmarks.json"_s, "[\"backed up\"]");
    fx.dialogs.file_answers = {fx.dir.file(u"b.orvbackup"_s)};
    run(fx, u"backup_user_data"_s);
    fx.dir.write(u"bookmarks.json"_s, "[\"later\"]");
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
    fx.dialogs.question_answers = {true};
    fx.dialogs.file_answers = {fx.dir.file(u"text.orvbackup"_s)};
    run(fx, u"restore_user_data"_s);
    QCOMPARE(fx.dialogs.last().kind, u"critical"_s);
    QCOMPARE(fx.dialogs.last().text, u"The selected file is not a valid backup file."_s);
}

QTEST_MAIN(TestBackupActions)
#include "test_backup_actions.moc"
