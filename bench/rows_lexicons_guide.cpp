// The Strong's lexicons, the cross references and the visual guide's zoom on the real imported
// files: opening, a search, a sort, the first and a later related-verse search, a Lanczos resize.

#include "bench_rows.h"
#include "common/app_paths.h"
#include "common/image/lanczos_image.h"
#include "reference/cross_reference.h"
#include "reference/lexicon_window.h"
#include "scripture/bible_reference.h"
#include "scripture/note_references.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>

#include <pugixml.hpp>

#include <memory>

using namespace Qt::StringLiterals;

namespace orvane::bench {

namespace {

// Registers rows for the two Strong's lexicons, the cross references and the visual guide's
// picture scaling. The rows only store lambdas, which share a bench, folder or picture through a
// shared_ptr; the first sample that needs one fills it. Linking files and opening what a row works
// on mostly happens before the clock starts, and timed() gets what is left. link_files throws Skip
// when a data file is missing. The search and sort rows of a lexicon use one shared window, so
// each of them sets the search field itself.
struct LexiconBench
{
    QString file;
    QString tool;
    std::function<QWidget *(const ToolContext &)> open;
    QTemporaryDir folder;
    // Null until the first sample opens it. Declared after the folder, so it is destroyed before
    // the folder is removed.
    std::unique_ptr<QWidget> window;
};

// A folder holding `names` linked from the data folder; Skip when one is missing.
void link_files(Session &s, const QString &folder, const QStringList &names)
{
    for (const QString &name : names) {
        if (!s.has_file(name))
            throw Skip{u"no %1 in the data folder (run orvane-import)"_s.arg(name)};
        const QString target = QDir(folder).filePath(name);
        // QFile::link does not replace an existing target, so a link from an earlier sample is
        // left as it is and the function can be called again for the same folder.
        if (!QFile::exists(target))
            QFile::link(s.data_file(name), target);
    }
}

// Adds three rows whose keys begin with `key`, such as strongs_greek_open, strongs_greek_search
// and strongs_greek_sort. They share one bench, so whichever runs first opens its window.
void add_lexicon_rows(Registry &registry,
                      Session &s,
                      const QString &key,
                      const QString &file,
                      std::function<QWidget *(const ToolContext &)> open,
                      const QString &query,
                      double open_goal,
                      double search_goal)
{
    const auto bench = std::make_shared<LexiconBench>();
    bench->file = file;
    bench->open = std::move(open);
    const auto ready = [&s, bench] {
        // The links come first because `open` reads its lexicon from this folder. Once a window
        // exists, later samples pay only for the checks in link_files.
        link_files(s, bench->folder.path(), {bench->file});
        if (bench->window)
            return;
        const BasePathScope scope(bench->folder.path(), s.work_dir());
        // reset() takes ownership of the returned pointer. A null result leaves the bench without
        // a window, so this sample is skipped and the next one tries again.
        bench->window.reset(bench->open({}));
        if (!bench->window)
            throw Skip{u"%1 could not be read"_s.arg(bench->file)};
    };
    // Call it after ready(): the pointer is null until then, so it is read anew at each call. The
    // static_cast checks nothing, so `open` has to return a LexiconWindow.
    const auto window = [bench] {
        return static_cast<LexiconWindow *>(bench->window.get());
    };

    registry.add(
        {.key = key + u"_open"_s,
         .name = key + u": window opened on the imported lexicon"_s,
         .measure =
             [&s, bench, ready] {
                 ready();
                 const BasePathScope scope(bench->folder.path(), s.work_dir());
                 return timed([bench] {
                     // Destroyed when the lambda returns, so closing the window is part of the
                     // measured time.
                     std::unique_ptr<QWidget> opened(bench->open({}));
                     opened->show();
                     QCoreApplication::processEvents();
                 })();
             },
         // The XML parse alone, by the library the window reads with.
         .floor =
             [&s, bench, ready] {
                 ready();
                 QFile in(QDir(bench->folder.path()).filePath(bench->file));
                 in.open(QIODevice::ReadOnly);
                 // Reading the file stays out of the floor; the parse takes the bytes from memory.
                 const QByteArray bytes = in.readAll();
                 return timed([&bytes] {
                     pugi::xml_document doc;
                     // load_buffer works on its own copy of the bytes. Handing the status to
                     // keep() gives the parse a visible result, so it cannot be optimized away.
                     keep(qsizetype(
                         doc.load_buffer(bytes.constData(), std::size_t(bytes.size())).status));
                 })();
             },
         .goal = Goal::absolute(open_goal)});
    registry.add({.key = key + u"_search"_s,
                  .name = key + u": search for \""_s + query + u"\", list filled"_s,
                  .measure =
                      [ready, window, query] {
                          ready();
                          return timed([window, query] {
                              window()->findChild<QLineEdit *>(u"search_input"_s)->setText(query);
                              window()->search_entries();
                          })();
                      },
                  .goal = Goal::absolute(search_goal),
                  .note =
                      [window, bench] {
                          return bench->window ? u"%1 rows"_s.arg(window()->shown_labels().size())
                                               : QString();
                      }});
    registry.add({.key = key + u"_sort"_s,
                  .name = key + u": every entry sorted by number, list filled"_s,
                  .measure =
                      [ready, window] {
                          ready();
                          // Every label shown, for the Hebrew sort of the rows shown.
                          window()->findChild<QLineEdit *>(u"search_input"_s)->clear();
                          // The search row leaves its query in this shared window. Searching again
                          // with the field cleared refills the list before the clock starts;
                          // without it the sort would work on the rows of that query.
                          window()->search_entries();
                          return timed([window] { window()->sort_list(u"DESC"_s); })();
                      },
                  .goal = Goal::absolute(20)});
}

// A 4000 by 3000 picture with detail in it, written once.
QString large_picture(const QString &folder)
{
    const QString path = QDir(folder).filePath(u"large.png"_s);
    if (QFile::exists(path))
        return path;
    QImage picture(4000, 3000, QImage::Format_RGB32);
    picture.fill(QColor(0xf8, 0xf4, 0xea));
    QPainter painter(&picture);
    // The offsets keep each 100 by 100 square inside the picture: x is at most 3899 and y at most
    // 2899. Square 50 lands at 4850 % 3900 = 950 and 3050 % 2900 = 150, in hue 50.
    for (int i = 0; i < 400; ++i)
        painter.fillRect((i * 97) % 3900, (i * 61) % 2900, 100, 100,
                         QColor::fromHsv(i % 360, 160, 200));
    painter.end();
    picture.save(path);
    return path;
}

} // namespace

void add_lexicon_guide_rows(Registry &registry, Session &session)
{
    Session &s = session;
    add_lexicon_rows(registry, s, u"strongs_greek"_s, u"bible_strongsgreek.xml"_s,
                     open_strongs_greek, u"agap"_s, 200, 20);
    add_lexicon_rows(registry, s, u"strongs_hebrew"_s, u"bible_strongshebrew.xml"_s,
                     open_strongs_hebrew, u"love"_s, 300, 30);

    // Every sample of the first search reads the version afresh: a new folder is a new entry of
    // the loader's cache.
    const auto folders = std::make_shared<std::vector<std::unique_ptr<QTemporaryDir>>>();
    // One whole lookup: load, verse text, keywords, related verses. A verse that is not found
    // gives an empty text, not a Skip.
    const auto related = [](const QString &folder) {
        const LoadResult<SharedVerseList> kjv = load_bible_data(u"KJV"_s, folder);
        if (!kjv)
            throw Skip{kjv.error_message()};
        const QString text = get_verse_text(**kjv, u"John"_s, 3, 16).value_or(QString());
        keep(
            qsizetype(find_related_verses(**kjv, u"John"_s, 3, 16, extract_keywords(text)).size()));
    };
    registry.add({.key = u"cross_references_first"_s,
                  .name = u"cross references: John 3:16, the version read first"_s,
                  .measure =
                      [&s, folders, related] {
                          // The folders are kept as long as the row. A QTemporaryDir removes its
                          // directory when destroyed, and a later one could then get the same path
                          // and meet the old cache entry.
                          folders->push_back(std::make_unique<QTemporaryDir>());
                          const QString folder = folders->back()->path();
                          link_files(s, folder, {u"KJV.json"_s});
                          return timed([folder, related] { related(folder); })();
                      },
                  .goal = Goal::absolute(150)});
    registry.add({.key = u"cross_references_later"_s,
                  .name = u"cross references: John 3:16 again, the version cached"_s,
                  .measure =
                      [&s, related] {
                          const QString folder = s.data_dir();
                          // An untimed run first, so the version is in the loader's cache when the
                          // clock starts, even if no other row has run.
                          related(folder);
                          return timed([folder, related] { related(folder); })();
                      },
                  .goal = Goal::absolute(10)});
    // The explorer's rows from the notes: the notes read once, then looked up per search.
    registry.add(
        {.key = u"cross_references_notes"_s,
         .name = u"cross references: \"From the notes\" for John 3:16, notes read"_s,
         .measure =
             [&s] {
                 const QString folder = s.data_dir();
                 (void)NoteReferences::of(folder);
                 return timed([folder] {
                     keep(qsizetype(NoteReferences::of(folder).for_verse(u"John"_s, 3, 16).size()));
                 })();
             },
         .goal = Goal::absolute(10)});

    const auto pictures = std::make_shared<QTemporaryDir>();
    const auto picture = std::make_shared<LanczosImage>();
    const auto opened = [pictures, picture] {
        // Drawn and opened once, before the caller's clock starts. While the image is null, each
        // call tries again.
        if (picture->is_null())
            *picture = LanczosImage::open(large_picture(pictures->path())).image;
        return *picture;
    };
    registry.add(
        {.key = u"guide_zoom_half"_s,
         .name = u"visual guide: 4000x3000 picture to 0.5x, Lanczos, whole picture"_s,
         .measure =
             [opened] {
                 const LanczosImage image = opened();
                 return timed([image] { keep(image.resized(QSize(2000, 1500)).width()); })();
             },
         // Qt's own smooth (bilinear) scaling of the same picture.
         .floor =
             [pictures] {
                 // Decoded before the clock starts, so the floor is the scaling alone. 2000 by
                 // 1500 keeps the 4:3 shape, so ignoring the aspect ratio distorts nothing.
                 const QImage image(large_picture(pictures->path()));
                 return timed([image] {
                     keep(image.scaled(2000, 1500, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .width());
                 })();
             },
         .goal = Goal::absolute(300)});
    registry.add({.key = u"guide_banner"_s,
                  .name = u"visual guide: banner to exactly 800x100, Lanczos"_s,
                  .measure =
                      [&s] {
                          const QString banner = s.data_file(u"software_banner_bible_02.png"_s);
                          const LanczosImage image = LanczosImage::open(banner).image;
                          if (image.is_null())
                              throw Skip{u"no software_banner_bible_02.png beside the program"_s};
                          return timed([image] { keep(image.resized(QSize(800, 100)).width()); })();
                      },
                  .goal = Goal::absolute(20)});
}

} // namespace orvane::bench
