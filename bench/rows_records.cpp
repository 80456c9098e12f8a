// The user's record files, read as the reader reads them on every display.

#include "reader/widgets/main_window.h"
#include "bench_rows.h"
#include "common/app_paths.h"
#include "records/bookmark_store.h"
#include "scripture/version_catalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <simdjson.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace orvane::bench {

namespace {

constexpr int bookmark_count = 1000;

// A bookmarks.json as the program writes it, with references spread over the whole Bible and
// every tenth entry carrying tags and a note, as a long-time user's file would.
QByteArray bookmark_file_bytes()
{
    std::vector<Bookmark> bookmarks;
    const QDateTime created(QDate(2024, 3, 1), QTime(9, 30, 15, 250));
    for (int i = 0; i < bookmark_count; ++i) {
        const QString reference = u"%1 %2:%3"_s.arg(BOOK_ORDER[i % BOOK_ORDER.size()])
                                      .arg(1 + (i / 66) % 4)
                                      .arg(1 + i % 25);
        const bool annotated = i % 10 == 0;
        bookmarks.push_back(make_bookmark(reference, annotated ? u"faith, grace"_s : QString(),
                                          annotated ? u"Read again with the commentary.\n"
                                                      "Compare the parallel passage."_s
                                                    : QString(),
                                          created.addSecs(i * 3600)));
    }
    return bookmarks_to_json(bookmarks);
}

} // namespace

void add_record_rows(Registry &registry, Session &session)
{
    Session &s = session;
    // Its own folder, so the reader's other rows run without bookmarks.
    const auto folder = std::make_shared<QTemporaryDir>();
    const QString file = QDir(folder->path()).filePath(bookmarks_file_name());
    const auto write_once = [folder, file] {
        if (QFile::exists(file))
            return;
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(bookmark_file_bytes()) < 0)
            throw Skip{u"could not write the bookmark fixture"_s};
    };

    registry.add({.key = u"bookmarks_1000"_s,
                  .name = u"bookmark set read, 1,000 bookmarks"_s,
                  .measure =
                      [&s, folder, write_once] {
                          write_once();
                          s.reader();
                          const BasePathScope scope(folder->path(), s.work_dir());
                          qsizetype size = 0;
                          const double ms =
                              timed([&] { size = get_bookmark_refs().size(); })();
                          if (size != bookmark_count)
                              throw Skip{u"the reader read %1 of %2 bookmarks"_s.arg(size).arg(
                                  bookmark_count)};
                          return ms;
                      },
                  .floor = timed(
                      [file] {
                          // The same work the least way: the library the store reads with, its
                          // parser kept as the store does, each record's reference into the set.
                          thread_local simdjson::dom::parser parser;
                          simdjson::dom::array records;
                          if (parser.load(file.toStdString()).get_array().get(records))
                              throw Skip{u"simdjson could not read the bookmark fixture"_s};
                          QSet<QString> refs;
                          refs.reserve(qsizetype(records.size()));
                          for (const simdjson::dom::element record : records) {
                              std::string_view reference;
                              if (!record["reference"].get_string().get(reference))
                                  refs.insert(QString::fromUtf8(reference.data(),
                                                                qsizetype(reference.size())));
                          }
                          keep(refs.size());
                      },
                      write_once),
                  .goal = Goal::ratio(1.5)});

    // A fresh install has no bookmarks.json: each display looks it up in a program folder of
    // a thousand files, and the lookup must not list that folder every time.
    registry.add({.key = u"bookmarks_none"_s,
                  .name = u"bookmark set read, no bookmarks.json yet"_s,
                  .measure = timed([] { keep(get_bookmark_refs().size()); },
                                   [&s] {
                                       s.reader();
                                       if (QFile::exists(app_file(bookmarks_file_name())))
                                           throw Skip{u"the program's folder has bookmarks"_s};
                                   }),
                  .floor = timed([&s] {
                      keep(QFileInfo::exists(QDir(s.work_dir()).filePath(bookmarks_file_name())));
                  }),
                  .goal = Goal::absolute(0.1)});
}

} // namespace orvane::bench
