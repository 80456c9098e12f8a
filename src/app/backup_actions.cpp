#include "app/backup_actions.h"

#include "common/ui/dialogs.h"
#include "records/backup/user_data_backup.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

const QString backup_filter = u"Orvane Backup (*.orvbackup);;All Files (*.*)"_s;

QString bullet_list(const QStringList &lines)
{
    QStringList bullets;
    for (const QString &line : lines)
        bullets.append(u"• "_s + line);
    return bullets.join(u'\n');
}

} // namespace

void backup_user_data(QWidget *parent)
{
    bool any = false;
    for (const UserDataFile &file : user_data_files())
        any = any || QFileInfo::exists(file.path);
    if (!any) {
        dialogs().information(parent, u"No Data to Backup"_s,
                              u"No user data files found to backup.\n\nUser data is created when "
                              "you:\n• Add bookmarks\n• Create memorization cards\n• Start a "
                              "reading plan\n• Write journal entries\n• Take notes\n• Track "
                              "course progress"_s);
        return;
    }
    const QDateTime now = QDateTime::currentDateTime();
    const QString target = dialogs().save_file_name(parent, u"Save Backup File"_s,
                                                    backup_file_name(now), backup_filter);
    if (target.isEmpty())
        return;
    const BackupResult result = write_backup(target, now);
    if (!result.ok()) {
        dialogs().critical(parent, u"Backup Failed"_s,
                           u"Failed to create backup file.\n\nError: "_s + result.error);
        return;
    }
    // Only what the archive holds is reported.
    QStringList stored;
    for (const StoredFile &file : result.stored)
        stored.append(file.description);
    dialogs().information(
        parent, u"Backup Successful"_s,
        u"User data backed up successfully!\n\nBackup file: %1\n\nBacked up "
        "data:\n%2\n\nTotal files: %3"_s.arg(QFileInfo(target).fileName(), bullet_list(stored))
            .arg(stored.size()));
}

void restore_user_data(QWidget *parent)
{
    if (!dialogs().question(
            parent, u"Restore User Data"_s,
            u"Restoring from a backup will REPLACE your current user data.\n\nCurrent data "
            "includes:\n• Bookmarks\n• Memorization cards\n• Reading plan progress\n• Study "
            "journal entries\n• Notes\n• Course tracker progress\n• Highlights\n• "
            "Preferences\n\nDo you want to continue?"_s))
        return;
    const QString archive =
        dialogs().open_file_name(parent, u"Select Backup File"_s, QString(), backup_filter);
    if (archive.isEmpty())
        return;
    const BackupContents contents = read_backup(archive);
    if (contents.status == BackupContents::Status::NotZip) {
        dialogs().critical(parent, u"Restore Failed"_s,
                           u"The selected file is not a valid backup file."_s);
        return;
    }
    if (contents.status == BackupContents::Status::Damaged) {
        dialogs().critical(parent, u"Restore Failed"_s,
                           u"Failed to restore user data.\n\nError: "_s + contents.error);
        return;
    }
    QStringList listed;
    for (const BackupContents::Entry &entry : contents.listed)
        listed.append(entry.description.isEmpty() ? entry.name : entry.description);
    if (!dialogs().question(parent, u"Confirm Restore"_s,
                            u"Backup Information:\nDate: %1\nFiles: %2\n\nData to restore:\n%3"
                            "\n\nContinue with restore?"_s.arg(contents.date)
                                .arg(listed.size())
                                .arg(bullet_list(listed))))
        return;
    const RestoreResult result = restore_backup(contents);
    if (!result.ok()) {
        dialogs().critical(parent, u"Restore Failed"_s,
                           u"Failed to restore user data.\n\nError: "_s + result.error);
        return;
    }
    dialogs().information(
        parent, u"Restore Successful"_s,
        u"User data restored successfully!\n\nRestored %1 file(s).\n\nPlease "
        "restart the application for all changes to take effect."_s.arg(result.restored));
}

} // namespace orvane
