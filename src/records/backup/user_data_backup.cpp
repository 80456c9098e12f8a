/*
 * Packs the user's data files into one archive and puts them back from it. write_backup() lets the
 * archiver pull the files one at a time and saves the finished bytes to the target. read_backup()
 * unpacks the known members into a BackupContents without touching the user's files, and
 * restore_backup() works from that alone. user_data_files() is the table both directions share. A
 * restore first stages its files, then swaps them in, and undoes the swaps if one fails.
 */
#include "records/backup/user_data_backup.h"

#include "common/app_paths.h"
#include "common/safe_file.h"
#include "common/user_json.h"
#include "records/bookmark_store.h"
#include "records/card_store.h"
#include "records/course_tracking.h"
#include "records/highlights_store.h"
#include "records/journal_store.h"
#include "records/notes_file.h"
#include "records/reading_plan.h"

#include "records/backup/zip_archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <map>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

const QString info_member_name = u"backup_info.json"_s;

// Lets two paths be compared as files, with symbolic links resolved. The canonical path is empty
// for a file that does not exist, as a new backup usually does not, so the absolute path stands
// in.
QString same_file_key(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// The ZIP library's module; `error` says why it could not be loaded.
ZipArchiver *archiver(QString &error)
{
    ZipArchiver *zip = load_module<ZipArchiver>(zip_module, &error);
    if (!zip)
        error = u"the archive library could not be loaded: "_s + error;
    return zip;
}

} // namespace

// A name serves both as the file's name on disk and as its member name in the archive, so changing
// one here cuts older archives off from that file. Files are backed up in this order.
std::vector<UserDataFile> user_data_files()
{
    const auto here = [](const QString &name, const QString &description) {
        return UserDataFile{name, description, app_file(name)};
    };
    return {
        here(bookmarks_file_name(), u"Bookmarks"_s),
        here(cards_file_name(), u"Memorization Cards"_s),
        here(progress_file_name(), u"Reading Plan Progress"_s),
        here(journal_file_name(), u"Study Journal"_s),
        here(notes_file_name(), u"Jotwell"_s),
        here(highlights_file_name(), u"Highlights"_s),
        here(u"preferences.json"_s, u"Preferences"_s),
        here(u"current_theme.json"_s, u"Theme Settings"_s),
        here(course_tracker_file_name(), u"Course Tracker Progress"_s),
    };
}

QByteArray backup_info_json(const std::vector<StoredFile> &files, const QDateTime &when)
{
    Json info = Json::object();
    info["backup_date"] = to_std(iso_datetime(when));
    info["app_version"] = "Orvane 1.0";
    Json list = Json::array();
    for (const StoredFile &file : files) {
        Json entry = Json::object();
        entry["filename"] = to_std(file.name);
        entry["description"] = to_std(file.description);
        entry["size"] = file.size;
        list.push_back(std::move(entry));
    }
    info["files_included"] = std::move(list);
    return dump_user_json(info);
}

// The stamp runs from the year down to the second, so names sorted as text are also in order of
// time.
QString backup_file_name(const QDateTime &when)
{
    return u"Orvane_Backup_%1.orvbackup"_s.arg(when.toString(u"yyyyMMdd_HHmmss"_s));
}

BackupResult write_backup(const QString &target, const QDateTime &when)
{
    BackupResult result;
    const QString target_key = same_file_key(target);
    const std::vector<UserDataFile> files = user_data_files();
    // Compared by resolved path, so a target that is a link to a user file is refused as well.
    // This comes before any reading or writing.
    for (const UserDataFile &file : files) {
        if (same_file_key(file.path) == target_key) {
            result.error = u"The backup file cannot replace a user data file."_s;
            return result;
        }
    }

    // Built in memory (the user's files are small) and written in one atomic step.
    ZipArchiver *zip = archiver(result.error);
    if (!zip)
        return result;
    // Each file is read when the archive asks for it, so only one is held at a time.
    auto file = files.begin();
    // Together with the iterator this is the state `next` carries from call to call: first the
    // remaining files, then the info member once, then the end.
    bool info_added = false;
    const auto next = [&]() -> std::optional<ZipArchiver::Member> {
        for (; file != files.end(); ++file) {
            const UserFile read = read_user_file(file->path);
            if (read.status == UserFileStatus::Missing)
                continue;
            // An unreadable file does not stop the backup. It is noted in result.skipped and the
            // others still go in, while a missing file is passed over without a note.
            if (read.status == UserFileStatus::IoError) {
                result.skipped.push_back({file->name, file->description, read.error});
                continue;
            }
            result.stored.push_back({file->name, file->description, read.bytes.size()});
            // The step past this file happens here because returning skips the loop's own
            // increment; without it the next call would supply the same file again.
            return ZipArchiver::Member{(file++)->name, read.bytes};
        }
        // The info member goes last, as it lists what was stored and that is known only now. It is
        // left out when files were there but none could be read. When no file exists at all, it is
        // still added and is the archive's sole member.
        if (info_added || (result.stored.empty() && !result.skipped.empty()))
            return std::nullopt;
        info_added = true;
        return ZipArchiver::Member{info_member_name, backup_info_json(result.stored, when)};
    };
    QByteArray archive;
    const QString written = zip->write(next, archive);
    // Comes before the archiver's own result, so the user learns why each file failed, and nothing
    // is written to the target.
    if (result.stored.empty() && !result.skipped.empty()) {
        QStringList reasons;
        for (const BackupResult::Skipped &skipped : result.skipped)
            reasons.append(u"%1 cannot be read: %2"_s.arg(skipped.name, skipped.reason));
        result.error = reasons.join(u'\n');
        return result;
    }
    result.error = written;
    if (!result.error.isEmpty())
        return result;
    const QString error = save_file_atomically(target, archive);
    if (!error.isEmpty())
        result.error = error;
    return result;
}

// False for an archive made while no user file existed, since that one holds only the info member.
bool BackupContents::holds_user_data() const
{
    return std::any_of(members.begin(), members.end(),
                       [](const Member &member) { return member.name != info_member_name; });
}

BackupContents read_backup(const QString &archive)
{
    BackupContents contents;
    // Drops what was already unpacked, so that a damaged archive never offers part of its members
    // for a restore.
    const auto damaged = [&contents](const QString &why) {
        contents.status = BackupContents::Status::Damaged;
        contents.error = why;
        contents.members.clear();
        contents.listed.clear();
        return contents;
    };
    QString error;
    ZipArchiver *zip = archiver(error);
    if (!zip)
        return damaged(error);
    QSet<QString> wanted{info_member_name};
    for (const UserDataFile &file : user_data_files())
        wanted.insert(file.name);
    std::optional<QByteArray> info;
    // Gathers the names of unwanted members too; this is the list shown when the archive has no
    // info member.
    std::vector<BackupContents::Entry> member_names;
    qint64 total = 0;
    const ZipArchiver::Read read = zip->read(
        archive, MAX_BACKUP_MEMBER_SIZE,
        [&](const QString &name) {
            member_names.push_back({name, name});
            // A restore writes none of the others, so their bytes are never worth unpacking.
            return wanted.contains(name);
        },
        [&](const QString &name, QByteArray bytes) {
            // The archiver's cap holds for a single member; this running sum also limits many
            // members that each stay below it.
            total += bytes.size();
            if (total > MAX_BACKUP_UNPACKED_SIZE)
                return u"the archive unpacks to more than user data can be"_s;
            if (name == info_member_name)
                info = bytes;
            // The info member is stored here as well, which is why holds_user_data() and
            // restore_backup() pass over it.
            contents.members.push_back({name, std::move(bytes)});
            return QString();
        },
        error);
    if (read == ZipArchiver::Read::NotZip) {
        contents.status = BackupContents::Status::NotZip;
        return contents;
    }
    if (read == ZipArchiver::Read::Damaged)
        return damaged(error);

    // Stays in place when the info member is absent, is not a JSON object or gives no date.
    contents.date = u"Unknown"_s;
    if (!info) {
        contents.listed = std::move(member_names);
        return contents;
    }
    member_names.clear();
    // The reader of the user's own JSON files, with its depth limit: a small info file nested
    // millions of levels deep is refused at once instead of being built in memory.
    error.clear();
    const std::optional<Json> parsed = parse_json(*info, &error);
    if (!parsed)
        return damaged(u"backup_info.json is not valid JSON: %1"_s.arg(error));
    // Valid JSON of another kind is not treated as damage: the members remain available, with an
    // unknown date and an empty list.
    if (!parsed->is_object())
        return contents;
    contents.date = json_string(*parsed, "backup_date", u"Unknown"_s);
    const auto list = parsed->find("files_included");
    if (list != parsed->end() && list->is_array()) {
        for (const Json &entry : *list) {
            if (!entry.is_object())
                continue;
            const QString name = json_string(entry, "filename");
            // An entry without a description is listed under its file name.
            contents.listed.push_back({name, json_string(entry, "description", name)});
        }
    }
    return contents;
}

RestoreResult restore_backup(const BackupContents &contents)
{
    RestoreResult result;
    // Destinations come from the fixed table only; a member's name merely selects the entry.
    std::map<QString, const QByteArray *> chosen;
    std::map<QString, QString> destination;
    for (const UserDataFile &file : user_data_files())
        destination[file.name] = file.path;
    // If the archive holds the same name twice, the later member wins. The pointers lead into
    // `contents`, which must stay unchanged until the files are staged.
    for (const BackupContents::Member &member : contents.members) {
        if (destination.contains(member.name))
            chosen[member.name] = &member.bytes;
    }
    if (chosen.empty()) {
        result.error = u"the archive holds none of the user data files"_s;
        return result;
    }

    // One file's progress through the restore. roll_back() tells from `kept` and `moved` how far
    // it got.
    struct Staged
    {
        QString target;
        QString staged;
        QString kept;       // the replaced file, until every move has succeeded
        bool moved = false; // the staged file now lies at the target
    };
    std::vector<Staged> staged;
    // Puts every target back as it was and drops the staged files.
    const auto roll_back = [&staged] {
        // Say the second of three files fails at its final rename. The first has its new file
        // removed and the kept one renamed back, the second loses its staged file and gets its old
        // one back, and the third only loses its staged file. Removal must come first, as
        // QFile::rename() does not overwrite.
        for (const Staged &s : staged) {
            if (s.moved)
                QFile::remove(s.target);
            else
                QFile::remove(s.staged);
            if (!s.kept.isEmpty())
                QFile::rename(s.kept, s.target);
        }
    };
    // The whole set is staged before any target is touched, so a full disk shows up while the
    // user's files are still in place.
    for (const auto &[name, bytes] : chosen) {
        const QString target = destination[name];
        // Staged by the one writer, so each file keeps the mode of the one it replaces.
        const StagedFile file = stage_file(target, *bytes);
        if (!file.ok()) {
            result.error = u"cannot write %1: %2"_s.arg(name, file.error);
            roll_back();
            return result;
        }
        staged.push_back({target, file.path, {}, false});
    }
    for (Staged &s : staged) {
        const QFileInfo info(s.target);
        // exists() is false for a link whose destination is gone, yet the link itself would still
        // block the rename below.
        if (info.exists() || info.isSymLink()) {
            const QString kept = s.target + u".restore-old"_s;
            // A copy left behind by an interrupted restore would make the rename fail.
            QFile::remove(kept);
            if (!QFile::rename(s.target, kept)) {
                result.error = u"cannot replace %1"_s.arg(info.fileName());
                roll_back();
                return result;
            }
            // Recorded only once the rename has succeeded, so roll_back() never tries to bring
            // back a file that was not set aside.
            s.kept = kept;
        }
        if (!QFile::rename(s.staged, s.target)) {
            result.error = u"cannot replace %1"_s.arg(info.fileName());
            roll_back();
            return result;
        }
        s.moved = true;
    }
    // Reached only when each file is in place. Until this point the old files are what roll_back()
    // depends on.
    for (const Staged &s : staged) {
        if (!s.kept.isEmpty())
            QFile::remove(s.kept);
    }
    result.restored = static_cast<int>(staged.size());
    return result;
}

} // namespace orvane
