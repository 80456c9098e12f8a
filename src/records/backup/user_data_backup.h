#pragma once

#include "common/safe_file.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace orvane {

// One of the user's own files, as backup and restore know them.
struct UserDataFile
{
    QString name;        // the bare file name, also the archive member's name
    QString description; // what the user is shown
    QString path;        // where it lies now, with the user's other files
};

// The nine user files in their fixed order, the order of the archive and of every list shown.
std::vector<UserDataFile> user_data_files();

// Members larger than a user file can be are refused unread (a backup never stores a larger one),
// and a declared size is never trusted with the memory to read it. The whole archive may unpack
// to no more than the nine files and backup_info.json at that size; members of other names are
// never unpacked at all.
inline constexpr qint64 MAX_BACKUP_MEMBER_SIZE = MAX_USER_FILE_SIZE;
inline constexpr qint64 MAX_BACKUP_UNPACKED_SIZE = 10 * MAX_BACKUP_MEMBER_SIZE;

struct StoredFile
{
    QString name;
    QString description;
    qint64 size = 0;
};

// backup_info.json for `files`, made at `when`.
QByteArray backup_info_json(const std::vector<StoredFile> &files, const QDateTime &when);

// "Orvane_Backup_{YYYYmmdd_HHMMSS}.orvbackup".
QString backup_file_name(const QDateTime &when);

struct BackupResult
{
    QString error; // set when no archive was made; the target is then untouched
    std::vector<StoredFile> stored;
    struct Skipped
    {
        QString name;
        QString description;
        QString reason;
    };
    std::vector<Skipped> skipped; // files that exist but could not be read, left out
    bool ok() const { return error.isEmpty(); }
};

// Writes the existing user files and backup_info.json, deflated, to a temporary file beside
// `target` that replaces it only when complete, so an earlier archive is never lost to a failed
// backup. A target that is one of the user files themselves is refused. A user file that exists
// but cannot be read is left out and listed in `skipped` with the reason, so one unreadable file
// does not cost the backup of the others; when none of the existing files can be read, no
// archive is made and `error` names each with its reason.
BackupResult write_backup(const QString &target, const QDateTime &when);

// What an archive holds, read whole and checked before anything is written.
struct BackupContents
{
    enum class Status { Ok, NotZip, Damaged };
    Status status = Status::Ok;
    QString error; // the reason, when Damaged
    QString date;  // backup_info's date, or "Unknown"
    struct Entry
    {
        QString name;
        QString description;
    };
    std::vector<Entry> listed; // backup_info's files, or one entry per member without it
    struct Member
    {
        QString name;
        QByteArray bytes;
    };
    // The members named like a user file, and backup_info.json, unpacked and checked, in
    // archive order. Other members are listed (without backup_info) but never unpacked.
    std::vector<Member> members;

    // True when a member is named like one of the user files, so a restore has something to put
    // back.
    bool holds_user_data() const;
};

BackupContents read_backup(const QString &archive);

struct RestoreResult
{
    QString error; // set when nothing was changed
    int restored = 0;
    bool ok() const { return error.isEmpty(); }
};

// Puts back the members named like a user file (a later member of the same name wins), each to
// that file's own location; no other member is written, whatever its name. All or nothing: every
// file is first written beside its target, and only when all are written are they moved into
// place, the files they replace kept until then and put back should a move fail. Each file
// keeps the mode of the one it replaces. An archive without any user file is a failure.
RestoreResult restore_backup(const BackupContents &contents);

} // namespace orvane
