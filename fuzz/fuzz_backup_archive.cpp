// Backup archives, picked by the first byte.
// Restore: any bytes are refused (not a ZIP, damaged) or restored, and all or nothing: a refused
// or failed restore leaves every user file as it was, a restore puts each member named like a
// user file (the last of a name) at that file's own place and writes nothing else.
// Backup: user files made from the input are stored, read back with the same bytes and listed as
// stored, and restored over changed files they come back the same.

#include "fuzz_support.h"
#include "records/backup/user_data_backup.h"

#include <QDir>

#include <map>

namespace {

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

const QString archive_name = u"archive.orvbackup"_s;

// Every user file's bytes (or none when it is missing), by name.
std::map<QString, std::optional<QByteArray>> user_files_now()
{
    std::map<QString, std::optional<QByteArray>> now;
    for (const UserDataFile &file : user_data_files()) {
        QFile f(file.path);
        now[file.name] = f.open(QIODevice::ReadOnly) ? std::optional(f.readAll()) : std::nullopt;
    }
    return now;
}

void write_user_files(const std::map<QString, QByteArray> &contents)
{
    for (const UserDataFile &file : user_data_files()) {
        const auto found = contents.find(file.name);
        if (found == contents.end()) {
            QFile::remove(file.path);
            continue;
        }
        QFile f(file.path);
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(f.write(found->second) == found->second.size());
    }
}

// The names in the application directory: the user files and the archive, nothing left over.
void check_no_leftovers(const fuzz::AppDir &dir)
{
    QStringList allowed{archive_name};
    for (const UserDataFile &file : user_data_files())
        allowed.append(file.name);
    for (const QString &name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
        FUZZ_CHECK(allowed.contains(name));
}

void restore(const fuzz::AppDir &dir, const QByteArray &archive)
{
    // Every user file present with bytes of its own, so any change shows.
    std::map<QString, QByteArray> old;
    for (const UserDataFile &file : user_data_files())
        old[file.name] = "old " + file.name.toUtf8();
    write_user_files(old);
    dir.write(archive_name, archive);
    const auto before = user_files_now();

    const BackupContents contents = read_backup(dir.file(archive_name));
    FUZZ_CHECK(user_files_now() == before);
    if (contents.status != BackupContents::Status::Ok) {
        FUZZ_CHECK(contents.members.empty());
        FUZZ_CHECK(contents.status == BackupContents::Status::NotZip || !contents.error.isEmpty());
        return;
    }
    std::map<QString, QByteArray> expected;
    for (const auto &[name, bytes] : before)
        expected[name] = *bytes;
    for (const BackupContents::Member &member : contents.members) {
        FUZZ_CHECK(member.bytes.size() <= MAX_BACKUP_MEMBER_SIZE);
        if (expected.contains(member.name))
            expected[member.name] = member.bytes;
    }
    const RestoreResult restored = restore_backup(contents);
    const auto after = user_files_now();
    if (!restored.ok()) {
        FUZZ_CHECK(after == before);
    } else {
        for (const auto &[name, bytes] : expected)
            FUZZ_CHECK(after.at(name) == bytes);
    }
    check_no_leftovers(dir);
}

// The input cut at 0xff bytes: the user files in their fixed order, an empty piece for a
// missing file.
void back_up_and_restore(const fuzz::AppDir &dir, const QByteArray &input)
{
    const QList<QByteArray> pieces = input.split('\xff');
    std::map<QString, QByteArray> contents;
    const std::vector<UserDataFile> files = user_data_files();
    for (std::size_t i = 0; i < files.size() && i < std::size_t(pieces.size()); ++i) {
        if (!pieces[qsizetype(i)].isEmpty())
            contents[files[i].name] = pieces[qsizetype(i)];
    }
    write_user_files(contents);
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9));
    const BackupResult backup = write_backup(dir.file(archive_name), when);
    FUZZ_CHECK(backup.ok());
    FUZZ_CHECK(backup.stored.size() == contents.size());

    const BackupContents read = read_backup(dir.file(archive_name));
    FUZZ_CHECK(read.status == BackupContents::Status::Ok);
    FUZZ_CHECK(read.members.size() == contents.size() + 1);
    FUZZ_CHECK(read.listed.size() == contents.size());
    std::size_t at = 0;
    for (const UserDataFile &file : files) {
        const auto found = contents.find(file.name);
        if (found == contents.end())
            continue;
        FUZZ_CHECK(read.members[at].name == file.name && read.members[at].bytes == found->second);
        FUZZ_CHECK(read.listed[at].name == file.name &&
                   read.listed[at].description == file.description);
        FUZZ_CHECK(backup.stored[at].size == found->second.size());
        ++at;
    }
    FUZZ_CHECK(read.members.back().name == u"backup_info.json"_s);

    // Changed since, then restored: every stored file as it was backed up; the others stay.
    std::map<QString, QByteArray> changed;
    for (const UserDataFile &file : files)
        changed[file.name] = "changed";
    write_user_files(changed);
    // An archive that holds no user file restores nothing: it is refused and every file stays.
    FUZZ_CHECK(restore_backup(read).ok() == !contents.empty());
    const auto after = user_files_now();
    for (const UserDataFile &file : files) {
        const auto found = contents.find(file.name);
        FUZZ_CHECK(after.at(file.name) ==
                   (found == contents.end() ? QByteArray("changed") : found->second));
    }
    check_no_leftovers(dir);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const fuzz::AppDir &dir = fuzz::app_dir();
    const QByteArray bytes = fuzz::input(data + 1, size - 1);
    if (data[0] % 2 == 0)
        restore(dir, bytes);
    else
        back_up_and_restore(dir, bytes);
    return 0;
}
