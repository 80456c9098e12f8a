#include "app/backup_actions.h"

#include "common/ui/dialogs.h"
#include "records/backup/user_data_backup.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QScreen>

#include <algorithm>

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

// How many lines of names the "Confirm Restore" box can list and still fit the screen beside its
// other lines, its buttons and its frame; an archive of thousands of members would otherwise make
// a box taller than any screen, its buttons out of reach.
int names_that_fit(QWidget *parent)
{
    QScreen *screen = parent ? parent->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const int height = screen ? screen->availableGeometry().height() : 600;
    const int line = std::max(1, QFontMetrics(QApplication::font("QMessageBox")).lineSpacing());
    const int other_lines = 8;
    const int buttons_and_frame = 160;
    return std::clamp((height - buttons_and_frame) / line - other_lines, 3, 30);
}

// A member's name as one line of the box: a hostile archive may name a member with line breaks
// or other control characters, and the archive library reads a name longer than it expects
// together with bytes of the next header.
QString printable(QString name)
{
    for (QChar &c : name)
        if (!c.isPrint() && !c.isSurrogate())
            c = QChar::ReplacementCharacter;
    return name;
}

// At most `room` lines: the first names as bullets, then "and N more" for the rest. A name is cut
// in its middle when it would make the box wider than a screen.
QString fitting_list(const QStringList &names, int room)
{
    constexpr qsizetype longest = 60;
    const qsizetype shown = names.size() <= room ? names.size() : room - 1;
    QStringList lines;
    for (qsizetype i = 0; i < shown; ++i) {
        const QString name = printable(names[i]);
        lines.append(name.size() <= longest
                         ? name
                         : name.first(longest / 2 - 1) + u"…"_s + name.last(longest / 2 - 1));
    }
    QString text = bullet_list(lines);
    if (shown < names.size())
        text += u"\nand %1 more"_s.arg(names.size() - shown);
    return text;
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
    const QString file_name = QFileInfo(target).fileName();
    if (!result.skipped.empty()) {
        QStringList missing;
        for (const BackupResult::Skipped &file : result.skipped)
            missing.append(u"%1 (%2): %3"_s.arg(file.description, file.name, file.reason));
        dialogs().warning(parent, u"Backup finished with problems"_s,
                          u"Some user data could not be backed up.\n\nBackup file: %1\n\n"
                          "Backed up data:\n%2\n\nTotal files: %3\n\nNot backed up:\n%4"_s
                              .arg(file_name, bullet_list(stored),
                                   QString::number(stored.size()), bullet_list(missing)));
        return;
    }
    dialogs().information(parent, u"Backup Successful"_s,
                          u"User data backed up successfully!\n\nBackup file: %1\n\nBacked up "
                          "data:\n%2\n\nTotal files: %3"_s.arg(file_name, bullet_list(stored),
                                                                QString::number(stored.size())));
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
    // Nothing to ask about: an archive that holds no user file cannot restore anything.
    if (!contents.holds_user_data()) {
        dialogs().critical(parent, u"Restore Failed"_s,
                           u"Failed to restore user data.\n\nError: The backup file holds none "
                           "of the user data files."_s);
        return;
    }
    QStringList listed;
    for (const BackupContents::Entry &entry : contents.listed)
        listed.append(entry.description.isEmpty() ? entry.name : entry.description);
    if (!dialogs().question(
            parent, u"Confirm Restore"_s,
            u"Backup Information:\nDate: %1\nFiles: %2\n\nData to restore:\n%3"
            "\n\nContinue with restore?"_s.arg(contents.date, QString::number(listed.size()),
                                                 fitting_list(listed, names_that_fit(parent)))))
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
