// The media tools: the MP3 playlist of a whole audio Bible, the quiz and the random verse
// generator opening over the shipped files, a long verse range and a background's scaling.

#include "bench_rows.h"
#include "common/app_paths.h"
#include "media/audio/audio_bible.h"
#include "media/core/playlist.h"
#include "media/core/random_verse.h"
#include "media/widgets/bible_media_player.h"
#include "media/widgets/quiz_app.h"
#include "media/widgets/random_bible_generator.h"
#include "scripture/version_catalog.h"
#include "scripture/version_reader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <pugixml.hpp>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace orvane::bench {

namespace {

// A folder holding what the media tools read: the WEB text, the shipped quiz, verse list and
// pictures, and an MP3 folder with one (empty) file for each of the 1,189 chapters.
struct MediaBench
{
    QTemporaryDir folder;
    // Set as the last step of prepare(), so a run cut short by a Skip does not count as done.
    bool ready = false;
    VerseList web;

    QString file(const QString &name) const { return QDir(folder.path()).filePath(name); }
    QString mp3_folder() const { return file(DEFAULT_MP3_FOLDER.toString()); }

    // Fills the folder once for the whole group; rows call it before starting the clock, so the
    // first to run does the work untimed. The order matters: WEB.json has to be linked before it
    // can be read, and the chapter list behind the MP3 names comes from the verses read.
    void prepare(const Session &s)
    {
        if (ready)
            return;
        // A missing source and a failed link end in the same Skip.
        const auto link = [this](const QString &source, const QString &name) {
            if (!QFile::exists(source) || !QFile::link(source, file(name)))
                throw Skip{name + u" is not beside the program"_s};
        };
        link(s.data_file(u"WEB.json"_s), u"WEB.json"_s);
        // WEB.json comes from the data folder, the files below from the program's own.
        const QDir program(program_folder());
        for (const QString &name : {u"quiz.xml"_s, u"messages.json"_s, u"orvane_biblequizbee.png"_s,
                                    u"bg_dawn.jpg"_s, u"bg_sea.jpg"_s, u"bg_meadow.jpg"_s})
            link(program.filePath(name), name);
        VersionReadOptions options;
        // Names the folder outright, since no BasePathScope is set up here.
        options.directory = folder.path();
        LoadResult<VerseList> loaded = read_version_file(u"WEB"_s, options);
        if (!loaded)
            throw Skip{loaded.error_message()};
        // `loaded` is moved from here; use `web` after this line.
        web = std::move(loaded).value();
        QDir().mkpath(mp3_folder());
        for (const ChapterText &chapter : chapters_to_read(web, {})) {
            // Opening for writing is enough to create the file, and it stays empty: listing and
            // searching need names, not sound. Each name is built from the book number, the book
            // name and the chapter.
            QFile out(QDir(mp3_folder())
                          .filePath(chapter_file_name(chapter.book_number, chapter.book_name,
                                                      chapter.chapter)));
            if (!out.open(QIODevice::WriteOnly))
                throw Skip{u"could not write the MP3 folder"_s};
        }
        ready = true;
    }
};

// Milliseconds from a click that makes a window (`make`) until the end of its first paint: made,
// shown, laid out and painted through the event loop. The window is deleted afterwards.
double painted_ms(const std::function<QWidget *()> &make)
{
    // Read before make() is called, so the constructor's work, file reading included, is counted.
    const qint64 start = monotonic_ns();
    const std::unique_ptr<QWidget> window(make());
    window->show();
    // The result is worked out before `window` is destroyed, so closing the window is not counted.
    return ms_until_painted(window.get(), start);
}

} // namespace

void add_media_rows(Registry &registry, Session &session)
{
    // The lambdas below hold this Session by reference, so it has to outlive the rows in the
    // registry.
    Session &s = session;
    const auto bench = std::make_shared<MediaBench>();

    registry.add({.key = u"mp3_playlist_1189"_s,
                  .name = u"MP3 playlist of 1,189 chapters listed and searched"_s,
                  .measure =
                      [&s, bench] {
                          bench->prepare(s);
                          const BasePathScope scope(bench->folder.path(), s.work_dir());
                          // Made before the clock starts; only the listing and the search are
                          // timed.
                          BibleMediaPlayer player{ToolContext{}};
                          // Capturing by reference works because the body is run on the spot,
                          // while `player` still exists.
                          return timed([&] {
                              player.load_playlist(bench->mp3_folder());
                              player.search_playlist();
                              keep(player.playlist.size());
                          })();
                      },
                  .floor = timed([bench] {
                      // The listing itself and one lower-cased test per name.
                      const QStringList names = QDir(bench->mp3_folder()).entryList(QDir::Files);
                      keep(search_playlist(names, u"psalms"_s).size());
                  }),
                  .goal = Goal::absolute(20)});

    registry.add({.key = u"quiz_opened"_s,
                  .name = u"quiz opened from a click: quiz.xml read, window shown and painted"_s,
                  .measure =
                      [&s, bench] {
                          bench->prepare(s);
                          const BasePathScope scope(bench->folder.path(), s.work_dir());
                          // parse_xml is called inside the lambda, so reading and parsing quiz.xml
                          // falls within the time.
                          return painted_ms(
                              [&] { return new QuizApp(ToolContext{}, parse_xml(bench->file(u"quiz.xml"_s))); });
                      },
                  .floor =
                      [&s, bench] {
                          bench->prepare(s);
                          // The question file parsed, and a bare window of the quiz's size.
                          return painted_ms([bench] {
                              pugi::xml_document document;
                              // encodeName turns the path into the bytes the file system uses; the
                              // temporary lives until load_file returns.
                              keep(qsizetype(document.load_file(
                                  QFile::encodeName(bench->file(u"quiz.xml"_s)).constData())));
                              // No parent and no delete here: painted_ms owns the widget it is
                              // given.
                              auto *bare = new QWidget;
                              bare->setGeometry(100, 100, 600, 500);
                              return bare;
                          });
                      },
                  .goal = Goal::absolute(300)});

    registry.add({.key = u"random_opened"_s,
                  .name = u"random verse generator opened from a click (WEB, verse list, "
                          "pictures), shown and painted"_s,
                  .measure =
                      [&s, bench] {
                          bench->prepare(s);
                          // The generator is handed no folder, so the scope is a named local that
                          // lasts until painting has ended.
                          const BasePathScope scope(bench->folder.path(), s.work_dir());
                          return painted_ms([] { return new RandomBibleGenerator(ToolContext{}); });
                      },
                  .floor =
                      [&s, bench] {
                          bench->prepare(s);
                          // WEB read by the program's reader, and a bare window of the size.
                          VersionReadOptions options;
                          options.directory = bench->folder.path();
                          return painted_ms([&options] {
                              // The result is used without a check because prepare() has already
                              // read the same file without an error, or has thrown Skip.
                              keep(qsizetype(read_version_file(u"WEB"_s, options)->size()));
                              auto *bare = new QWidget;
                              bare->setGeometry(100, 100, 800, 600);
                              return bare;
                          });
                      },
                  .goal = Goal::absolute(300)});

    registry.add(
        {.key = u"random_passage_range"_s,
         .name = u"random verse: the range Psalms 119:1-100000"_s,
         .measure =
             [&s, bench] {
                 bench->prepare(s);
                 return timed([bench] {
                     // Psalm 119 has 176 verses, so nearly all of the range names verses that do
                     // not exist. The row shows whether the cost follows the verses there are or
                     // the numbers asked for.
                     keep(compose_passage(bench->web, u"Psalms 119:1-100000"_s, u"WEB"_s).size());
                 })();
             },
         .floor =
             [&s, bench] {
                 bench->prepare(s);
                 // One pass over the verse list, as any lookup needs.
                 return timed([bench] {
                     qsizetype found = 0;
                     // Each comparison adds 0 or 1. The chapter is tested first, so the book name
                     // is compared only for verses in a chapter numbered 119; endsWith also
                     // accepts a name with something before "Psalms".
                     for (const Verse &v : bench->web)
                         found += v.chapter == 119 && v.book_name.endsWith(u"Psalms");
                     keep(found);
                 })();
             },
         .goal = Goal::absolute(10)});

    registry.add({.key = u"random_wallpaper"_s,
                  .name = u"random verse: a background decoded and scaled to cover 800x600"_s,
                  .measure =
                      [&s, bench] {
                          bench->prepare(s);
                          return timed([bench] {
                              // Decoding and scaling are both timed, while the floor decodes the
                              // same file alone, so the difference between the two is the scaling.
                              keep(cover_scaled(QImage(bench->file(u"bg_sea.jpg"_s))).width());
                          })();
                      },
                  .floor =
                      [&s, bench] {
                          bench->prepare(s);
                          return timed(
                              [bench] { keep(QImage(bench->file(u"bg_sea.jpg"_s)).width()); })();
                      },
                  .goal = Goal::absolute(50)});
}

} // namespace orvane::bench
