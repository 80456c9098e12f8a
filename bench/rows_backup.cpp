// Backup and restore of ten megabytes of user data, as a long-time user's files would hold.

#include "bench_rows.h"
#include "common/app_paths.h"
#include "records/backup/user_data_backup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

using namespace Qt::StringLiterals;

namespace orvane::bench {

namespace {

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
    quint32 state = 2166136261u ^ quint32(seed);
    while (out.size() < size) {
        state = state * 16777619u + 0x9e3779b9u;
        out += "{\"reference\": \"Psalms " + QByteArray::number(state % 150 + 1) + ":" +
               QByteArray::number(state % 176 + 1) + "\", \"note\": \"read " +
               QByteArray::number(state) + "\"},\n";
    }
    out.truncate(size);
    return out;
}

} // namespace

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
        bench->archive = dir.filePath(u"bench.orvbackup"_s);
    };
    registry.add({.key = u"backup_10mb"_s,
                  .name = u"backup of 10 MB of user data"_s,
                  .measure =
                      [&s, bench, ready] {
                          ready();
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
                          if (!QFile::exists(bench->archive) &&
                              !write_backup(bench->archive, QDateTime::currentDateTime()).ok())
                              throw Skip{u"the backup failed"_s};
                          return timed([bench] {
                              if (!restore_backup(read_backup(bench->archive)).ok())
                                  throw Skip{u"the restore failed"_s};
                          })();
                      },
                  .goal = Goal::absolute(200)});
}

} // namespace orvane::bench
