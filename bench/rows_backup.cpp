// Backup and restore of ten megabytes of user data, as a long-time user's files would hold, and
// the restore of archives made to cost it time and memory.

#include "bench_rows.h"
#include "common/app_paths.h"
#include "records/backup/user_data_backup.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <memory>

using namespace Qt::StringLiterals;

namespace orvane::bench {

namespace {

// Shared by the backup and restore rows through one shared_ptr; the folder is deleted with the
// last closure that holds it. An empty `archive` means the fixture is not written yet.
struct BackupBench
{
    QTemporaryDir folder;
    QString archive;
};

// Text that compresses as real notes and bookmarks do, not as a run of one byte.
QByteArray user_text(qsizetype size, int seed)
{
    QByteArray out;
    out.reserve(size);
    // Fixed seeds give the same bytes in every run, and different seeds keep the files from
    // repeating each other. The unsigned arithmetic wraps, which is well defined.
    quint32 state = 2166136261u ^ quint32(seed);
    while (out.size() < size) {
        state = state * 16777619u + 0x9e3779b9u;
        // The remainders keep chapters within 1 to 150 and verses within 1 to 176: state 1000
        // gives 1000 % 150 + 1 = 101 and 1000 % 176 + 1 = 121.
        out += "{\"reference\": \"Psalms " + QByteArray::number(state % 150 + 1) + ":" +
               QByteArray::number(state % 176 + 1) + "\", \"note\": \"read " +
               QByteArray::number(state) + "\"},\n";
    }
    // The loop can overshoot by part of a record; the cut makes the size exact, as the caller's
    // check of the written length expects, and may fall inside a record.
    out.truncate(size);
    return out;
}

// Writes an archive whose members are made by `fill` in pieces, so a member of hundreds of
// megabytes never lies in memory whole.
using MemberWriter = std::function<bool(QuaZipFile &)>;
void write_archive(const QString &path, const QList<std::pair<QString, MemberWriter>> &members)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        throw Skip{u"could not create a fixture archive"_s};
    for (const auto &[name, fill] : members) {
        QuaZipFile member(&zip);
        if (!member.open(QIODevice::WriteOnly, QuaZipNewInfo(name), nullptr, 0, Z_DEFLATED,
                         Z_DEFAULT_COMPRESSION) ||
            !fill(member))
            throw Skip{u"could not write a fixture archive"_s};
        // QuaZip writes one member at a time, so this one must be closed before the next is
        // opened.
        member.close();
    }
    // close() writes the archive's directory and returns nothing, so its outcome has to be read
    // from getZipError() afterwards.
    zip.close();
    if (zip.getZipError() != ZIP_OK)
        throw Skip{u"could not finish a fixture archive"_s};
}

MemberWriter repeated(char byte, qint64 count)
{
    return [byte, count](QuaZipFile &member) {
        const QByteArray chunk(1024 * 1024, byte);
        // A count of 33,000,000 goes out as 31 full chunks and a last piece of 494,144; `left`
        // then drops below zero and ends the loop.
        for (qint64 left = count; left > 0; left -= chunk.size()) {
            const qint64 piece = std::min<qint64>(left, chunk.size());
            if (member.write(chunk.constData(), piece) != piece)
                return false;
        }
        return true;
    };
}

MemberWriter bytes_of(QByteArray bytes)
{
    return [bytes = std::move(bytes)](QuaZipFile &member) {
        return member.write(bytes) == bytes.size();
    };
}

// Reads and, when it is accepted, restores `archive`; these archives are meant to be refused.
void restore_if_accepted(const QString &archive)
{
    // A refusal ends the work here, so the figure is then the cost of read_backup() alone.
    const BackupContents contents = read_backup(archive);
    if (contents.status == BackupContents::Status::Ok)
        restore_backup(contents);
}

} // namespace

// Registers two rows on ordinary user data, then a time row and a memory row for each of two
// costly archives. The fixtures are made on first use, inside the rows, and are held by shared_ptr
// because the closures outlive this call; the session is held by reference and must outlive the
// registry.
void add_backup_rows(Registry &registry, Session &session)
{
    Session &s = session;
    const auto bench = std::make_shared<BackupBench>();
    const auto ready = [bench] {
        if (!bench->archive.isEmpty())
            return;
        const QDir dir(bench->folder.path());
        const QList<std::pair<QString, qsizetype>> files = {
            {u"bookmarks.json"_s, 4'000'000},
            {u"notes.xml"_s, 4'000'000},
            {u"memorization_cards.json"_s, 1'000'000},
            {u"study_journal.json"_s, 1'000'000}};
        int seed = 0;
        for (const auto &[name, size] : files) {
            QFile out(dir.filePath(name));
            if (!out.open(QIODevice::WriteOnly) || out.write(user_text(size, ++seed)) != size)
                throw Skip{u"could not write the user-data fixture"_s};
        }
        // Set last: if a write above fails, the name stays empty and the next call writes the
        // files again.
        bench->archive = dir.filePath(u"bench.orvbackup"_s);
    };
    registry.add({.key = u"backup_10mb"_s,
                  .name = u"backup of 10 MB of user data"_s,
                  .measure =
                      [&s, bench, ready] {
                          ready();
                          // Made outside timed(), so its set-up is not in the figure, and alive
                          // until the body has run.
                          const BasePathScope scope(bench->folder.path(), s.work_dir());
                          return timed([bench] {
                              if (!write_backup(bench->archive, QDateTime::currentDateTime()).ok())
                                  throw Skip{u"the backup failed"_s};
                          })();
                      },
                  .goal = Goal::absolute(200)});
    registry.add({.key = u"restore_10mb"_s,
                  .name = u"restore of 10 MB of user data"_s,
                  .measure =
                      [&s, bench, ready] {
                          ready();
                          const BasePathScope scope(bench->folder.path(), s.work_dir());
                          // With --only restore_10mb no backup row has run, so the archive is made
                          // here, before the clock starts.
                          if (!QFile::exists(bench->archive) &&
                              !write_backup(bench->archive, QDateTime::currentDateTime()).ok())
                              throw Skip{u"the backup failed"_s};
                          return timed([bench] {
                              if (!restore_backup(read_backup(bench->archive)).ok())
                                  throw Skip{u"the restore failed"_s};
                          })();
                      },
                  .goal = Goal::absolute(200)});

    // Two archives that cost nothing to send and, read naively, seconds and gigabytes to refuse:
    // 64 KB of backup_info.json nested 33 million levels, and 1 MB of sixteen members of 63 MB
    // each under names that are no user file's.
    const auto hostile = std::make_shared<QTemporaryDir>();
    const auto deep = [hostile] {
        const QString path = QDir(hostile->path()).filePath(u"deep.orvbackup"_s);
        if (!QFile::exists(path)) {
            // The brackets balance, so the member is well-formed JSON of 66,000,000 bytes whose
            // only oddity is its depth.
            constexpr qint64 levels = 33'000'000;
            write_archive(path, {{u"bookmarks.json"_s, bytes_of("[]")},
                                 {u"backup_info.json"_s, [](QuaZipFile &member) {
                                      return repeated('[', levels)(member) &&
                                             repeated(']', levels)(member);
                                  }}});
        }
        return path;
    };
    const auto foreign = [hostile] {
        const QString path = QDir(hostile->path()).filePath(u"foreign.orvbackup"_s);
        if (!QFile::exists(path)) {
            QList<std::pair<QString, MemberWriter>> members;
            // 16 times 63 MB is 1,008 MB unpacked; long runs of one byte are what lets it shrink
            // to about 1 MB.
            for (int i = 1; i <= 16; ++i)
                members.append({u"other_%1.bin"_s.arg(i), repeated('\0', 63 * 1024 * 1024)});
            write_archive(path, members);
        }
        return path;
    };
    const auto restore_row = [&s, hostile](const std::function<QString()> &archive, bool memory) {
        return [&s, hostile, archive, memory] {
            // Builds the archive on the first call, before the measurement starts.
            const QString path = archive();
            const BasePathScope scope(hostile->path(), s.work_dir());
            const auto body = [path] { restore_if_accepted(path); };
            // Both ways of measuring run the same body, so the time and the memory describe the
            // same work.
            return memory ? peak_memory_added(body)() : timed(body)();
        };
    };
    const auto size_note = [](const std::function<QString()> &archive) {
        return [archive] {
            // archive() returns the existing file or builds it, so the note does not depend on a
            // sample having run.
            return u"archive: %1 KB"_s.arg(QFileInfo(archive()).size() / 1024);
        };
    };
    // Each archive twice: the time to refuse it, and the memory refusing it takes at its peak.
    const auto add_hostile = [&](const QString &key, const QString &name,
                                 const std::function<QString()> &archive) {
        registry.add({.key = key,
                      .name = name,
                      .measure = restore_row(archive, false),
                      .goal = Goal::absolute(50),
                      .repetitions = 3,
                      .note = size_note(archive)});
        // The name refers to the time row just above, so the two should stay next to each other.
        registry.add({.key = key + u"_memory"_s,
                      .name = u"the same: peak resident memory added"_s,
                      .measure = restore_row(archive, true),
                      .goal = Goal::absolute(40),
                      .unit = u"MB"_s,
                      .repetitions = 1});
    };
    // The names repeat the figures set in `deep` and `foreign`; a change there has to be made here
    // as well.
    add_hostile(u"restore_deep_info"_s,
                u"restore of a 64 KB archive whose info is nested 33 million levels"_s, deep);
    add_hostile(u"restore_foreign_members"_s,
                u"restore of a 1 MB archive of sixteen 63 MB members of other names"_s, foreign);
}

} // namespace orvane::bench
