/*
 * Checks the course texts, the file that stores ticks and the links made from references, all
 * without a window. Qt Test calls init and cleanup around each test and each data row, so each
 * starts with an empty application folder and a temporary folder of its own, to which TMPDIR
 * points. The file tests write bytes, load them as a CourseTracking, tick or untick lessons and
 * compare what is then on disk. A lesson's full text ties the parts together: the content lists
 * it, the file stores it as key, and the link functions split it.
 */
#include "common/app_paths.h"
#include "records/course_content.h"
#include "records/course_tracking.h"
#include "nested_xml.h"
#include "temp_app_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

namespace {

// Keys used throughout, written exactly as the course content spells them; the link tests take the
// part behind " - " from texts of this form.
const QString a1 = u"A.1. First Sin creates a need for redemption of man. - Genesis 3"_s;
const QString a2 = u"A.2. Salvation of man prophesied. - Isaiah 52"_s;

// A missing file reads as empty bytes, so tests that care about the difference also ask whether
// the file exists.
QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file is closed when the function returns, so the bytes are on disk for the next call. A
// failed QVERIFY leaves just this helper, not the test that called it.
void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// For files that are expected to load. QVERIFY cannot be used in a function that returns a value,
// so a failure ends the whole run with the loader's message.
CourseTracking open_tracking(const QString &path)
{
    QString error;
    std::optional<CourseTracking> tracking = CourseTracking::load(path, &error);
    if (!tracking)
        qFatal("tracking file not loaded: %s", qPrintable(error));
    return std::move(*tracking);
}

} // namespace

class TestCourseTracking : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void course_tracks_data();
    void course_tracks();
    void lesson_texts_kept_exactly();
    void tick_untick_and_reopen();
    void rewrite_is_stable_data();
    void rewrite_is_stable();
    void unusable_temp_folder_falls_back_data();
    void unusable_temp_folder_falls_back();
    void old_file_moves_to_the_user_files_data();
    void old_file_moves_to_the_user_files();
    void damaged_files_do_not_load_data();
    void damaged_files_do_not_load();
    void reference_links_data();
    void reference_links();
    void link_colour_data();
    void link_colour();

private:
    // Held by pointer because one test object serves the whole run, while the folders have to be
    // made anew for each test and row.
    std::unique_ptr<test::TempAppDir> app;
    std::unique_ptr<QTemporaryDir> temp; // the system's temporary folder, where it once lay
    // What TMPDIR held before init, for cleanup to put back.
    QByteArray old_tmpdir;
};

void TestCourseTracking::init()
{
    app = std::make_unique<test::TempAppDir>();
    temp = std::make_unique<QTemporaryDir>();
    old_tmpdir = qgetenv("TMPDIR");
    // On Unix, Qt takes the temporary folder from this variable, so the search for an old tracking
    // file stays inside the test's own folder.
    qputenv("TMPDIR", temp->path().toLocal8Bit());
}

void TestCourseTracking::cleanup()
{
    // Restored before the folder is deleted, so that TMPDIR does not point at a folder that is
    // gone.
    qputenv("TMPDIR", old_tmpdir);
    temp.reset();
    app.reset();
}

void TestCourseTracking::course_tracks_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("lessons");
    QTest::addColumn<QString>("prefix");
    // One entry per track: title, number of lessons and the prefix its lessons share. The numbers
    // add up to 206, the total checked in lesson_texts_kept_exactly.
    const std::vector<std::tuple<const char *, int, const char *>> tracks = {
        {"TRACK A: BECOMING A NEW BELIEVER", 10, "A."},
        {"TRACK B: ALL ABOUT SALVATION", 9, "B."},
        {"TRACK C: LIFE AND MINISTRY OF JESUS CHRIST", 14, "C."},
        {"TRACK D: MINISTRY OF THE APOSTLE PAUL", 14, "D."},
        {"TRACK E: RECOMMENDED PSALMS", 10, "E."},
        {"TRACK F: CREATION, PATRIARCHS, AND GOD'S CHOSEN ONES", 8, "F."},
        {"TRACK G: OLD TESTAMENT STORIES TO REMEMBER", 16, "G."},
        {"TRACK H: NOTABLE PRAYERS IN THE BIBLE", 17, "H."},
        {"TRACK I: ALL ABOUT THE HOLY SPIRIT", 10, "I."},
        {"TRACK J: WOMEN IN SCRIPTURES", 10, "J."},
        {"TRACK K: MEN IN SCRIPTURES", 10, "K."},
        {"TRACK L: NOTABLE WARS OF ISRAEL", 16, "L."},
        {"TRACK M: ALL GOD AND NATURE", 10, "M."},
        {"TRACK N: SAMPLE MIRACLES OF JESUS CHRIST", 24, "N."},
        {"TRACK O: PARABLES AND TEACHINGS OF JESUS CHRIST", 16, "O."},
        {"TRACK P: STORIES TO REMEMBER IN BOOK OF REVELATION", 12, "P."},
    };
    // The rows look up just the titles listed here, so a track added to the content alone would go
    // unnoticed without this comparison.
    QCOMPARE(course_content().size(), qsizetype(tracks.size()));
    for (size_t i = 0; i < tracks.size(); ++i) {
        const auto &[title, lessons, prefix] = tracks[i];
        // The prefix doubles as the row's name, which gives each track a short label in the test
        // output.
        QTest::newRow(prefix) << QString::fromUtf8(title) << lessons << QString::fromUtf8(prefix);
    }
}

void TestCourseTracking::course_tracks()
{
    QFETCH(QString, title);
    QFETCH(int, lessons);
    QFETCH(QString, prefix);
    const auto &tracks = course_content();
    // Searched by title, so the order of the tracks plays no part here.
    const auto track = std::find_if(tracks.begin(), tracks.end(),
                                    [&](const CourseTrack &t) { return t.title == title; });
    // Has to come before the iterator is used, since a renamed title yields the end of the list.
    QVERIFY(track != tracks.end());
    QCOMPARE(track->lessons.size(), lessons);
    for (const QString &lesson : track->lessons)
        QVERIFY2(lesson.startsWith(prefix), qPrintable(lesson));
}

void TestCourseTracking::lesson_texts_kept_exactly()
{
    // Joined in the order of the content, so the first and last entries also show that the tracks
    // begin with A and end with P.
    QStringList all;
    for (const CourseTrack &track : course_content())
        all += track.lessons;
    QCOMPARE(all.size(), 206);
    QCOMPARE(all.first(), a1);
    QCOMPARE(all.last(), u"P.12. The new heaven and new earth - Revelation 21"_s);
    // The stored keys of ticks made by earlier versions: slips stay as they are.
    for (const QString &lesson : {
             // The space at the end belongs to the key. Lessons are looked up by exact text, so
             // correcting a spelling or trimming a space would make a stored tick disappear from
             // the list.
             u"M.3. Nature and creatures speak of God. - Job 12:7-10 "_s,
             u"H.17. Paul's prayer for the Ephesian church - Ephesians 1:15\u201323"_s,
             u"D.6. Arrival of Paul in Rome. - Acsts 28"_s,
             u"M.5. God made the seas and the dry land. - Psalams 95:5-6"_s,
             u"M.10. Magnificent God's splendor and majesty uon the earth. Psalms 104"_s,
             u"H.12. Daniel's prayer for salvation of Israel - Daniel 9: 4-6; 9-10; 18-19"_s,
             u"G.13. Jonah swallowed by a giant fish. - Jonah 2-1"_s,
         })
        QVERIFY2(all.contains(lesson), qPrintable(lesson));
    // Numbered 25 although its track has ten lessons, and it must occur just once, as two equal
    // keys could not be ticked separately.
    QCOMPARE(all.count(u"I.25. Born Again - as explained by Jesus Christ."_s), 1);
}

void TestCourseTracking::tick_untick_and_reopen()
{
    const QString path = course_tracker_path();
    // The file belongs in the application's folder, not in the temporary one where it used to lie.
    QCOMPARE(path, app->file(u"coursetracker.xml"_s));
    // Functions that write the file return an error text, so an empty string means success.
    QCOMPARE(ensure_xml_file(), QString());
    // A new file is the bare root element, with no XML declaration and no line break. The
    // declaration appears with the first tick.
    QCOMPARE(read(path), QByteArray("<tracked_modifications />"));
    // An existing file is left as it is.
    QCOMPARE(ensure_xml_file(), QString());
    QCOMPARE(read(path), QByteArray("<tracked_modifications />"));

    {
        // The block ends this object before the next load, so the ticks seen later must have come
        // from the file.
        CourseTracking tracking = open_tracking(path);
        QVERIFY(!tracking.is_tracked(a1));
        // Ticking writes the file itself; no call to save follows before the bytes are compared.
        QCOMPARE(tracking.track_modification(a1, true), QString());
        QVERIFY(tracking.is_tracked(a1));
    }
    const QByteArray first = "<?xml version=\"1.0\" ?>\n"
                             "<tracked_modifications>\n"
                             "  <bible_text tracked=\"true\">" +
                             a1.toUtf8() +
                             "</bible_text>\n"
                             "</tracked_modifications>\n";
    QCOMPARE(read(path), first);

    {
        CourseTracking tracking = open_tracking(path);
        QVERIFY(tracking.is_tracked(a1));
        // Unticking keeps the element; ticking again reuses it.
        QCOMPARE(tracking.track_modification(a1, false), QString());
        // Unticked means that the attribute is gone. The element stays behind, which lets the next
        // tick find it and keep its place before a2.
        QVERIFY(!tracking.is_tracked(a1));
        QCOMPARE(tracking.track_modification(a1, true), QString());
        QCOMPARE(tracking.track_modification(a2, true), QString());
        // Ticked and then unticked, a2 leaves an element without the attribute. A lesson that was
        // never ticked gets no element, which is why "B.1. x" is absent from the expected bytes.
        QCOMPARE(tracking.track_modification(a2, false), QString());
        // Unticking a lesson never ticked changes nothing.
        QCOMPARE(tracking.track_modification(u"B.1. x"_s, false), QString());
    }
    // The layout read between the elements is not written again as extra lines.
    const QByteArray second = "<?xml version=\"1.0\" ?>\n"
                              "<tracked_modifications>\n"
                              "  <bible_text tracked=\"true\">" +
                              a1.toUtf8() +
                              "</bible_text>\n"
                              "  <bible_text>" +
                              a2.toUtf8() +
                              "</bible_text>\n"
                              "</tracked_modifications>\n";
    QCOMPARE(read(path), second);

    // Any value of the attribute counts as a tick; texts are compared exactly.
    write(path, "<tracked_modifications><bible_text tracked=\"no\">" + a2.toUtf8() +
                    "</bible_text><bible_text tracked=\"true\"> " + a1.toUtf8() +
                    "</bible_text></tracked_modifications>");
    const CourseTracking odd = open_tracking(path);
    // The value "no" still counts, because the presence of the attribute decides.
    QVERIFY(odd.is_tracked(a2));
    // The space in front of the text makes it a different key, so a1 itself is not ticked although
    // the attribute is there.
    QVERIFY(!odd.is_tracked(a1));
}

void TestCourseTracking::rewrite_is_stable_data()
{
    // Its trailing space lies inside an element with text, so cleaning up the layout between
    // elements must not touch it.
    const QByteArray m3 = u"M.3. Nature and creatures speak of God. - Job 12:7-10 "_s.toUtf8();
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("clean");
    // The layout to which the first three rows must come: declaration, one element per line, two
    // spaces of indent and a line break at the end.
    const QByteArray clean = "<?xml version=\"1.0\" ?>\n<tracked_modifications>\n"
                             "  <bible_text tracked=\"true\">" + a1.toUtf8() + "</bible_text>\n"
                             "  <bible_text>" + a2.toUtf8() + "</bible_text>\n"
                             "  <bible_text tracked=\"true\">" + m3 + "</bible_text>\n"
                             "</tracked_modifications>\n";
    // A file already in this layout must come back byte for byte.
    QTest::newRow("as written") << clean << clean;
    // Earlier versions wrote back the blank lines they read, a few more at every opening.
    QTest::newRow("grown by earlier writes")
        << QByteArray("<?xml version=\"1.0\" ?>\n<tracked_modifications>\n  \n  \n  \n"
                      "  <bible_text tracked=\"true\">" + a1.toUtf8() + "</bible_text>\n  \n\n"
                      "  \n  <bible_text>" + a2.toUtf8() + "</bible_text>\n\t\n  \n"
                      "  <bible_text tracked=\"true\">" + m3 + "</bible_text>\n  \n"
                      "\n</tracked_modifications>\n")
        << clean;
    // Starts without a declaration and with carriage returns; the result has the declaration and
    // plain line feeds.
    QTest::newRow("one line, line ends of another platform")
        << QByteArray("<tracked_modifications>\r\n<bible_text tracked=\"true\">" + a1.toUtf8() +
                      "</bible_text>\r\n<bible_text>" + a2.toUtf8() +
                      "</bible_text><bible_text tracked=\"true\">" + m3 +
                      "</bible_text>\r\n</tracked_modifications>")
        << clean;
    // Text among elements, and an element of elements, are not the program's; they keep their
    // words and stop growing too.
    QTest::newRow("text among elements")
        << QByteArray("<tracked_modifications>stray words<bible_text tracked=\"true\">" +
                      a1.toUtf8() + "</bible_text><note>x<b/> y </note></tracked_modifications>")
        << QByteArray("<?xml version=\"1.0\" ?>\n<tracked_modifications>\n  stray words\n"
                      "  <bible_text tracked=\"true\">" + a1.toUtf8() + "</bible_text>\n"
                      "  <note>\n    x\n    <b/>\n    y\n  </note>\n</tracked_modifications>\n");
}

// A file written, read back and written again is the same bytes, however it was laid out
// before; the lessons' texts and ticks come through as they were.
void TestCourseTracking::rewrite_is_stable()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, clean);
    const QString path = course_tracker_path();
    write(path, bytes);
    const CourseTracking first = open_tracking(path);
    // Taken from the first load and not written as constants, because the row with stray text
    // lacks a2 and M.3, and there both must stay unticked.
    const bool a2_ticked = first.is_tracked(a2);
    const bool m3_ticked =
        first.is_tracked(u"M.3. Nature and creatures speak of God. - Job 12:7-10 "_s);
    // Saving without a change is enough to bring the file into the clean layout.
    QCOMPARE(first.save(), QString());
    QCOMPARE(read(path), clean);
    // Three rounds, since layout that grows a little at each write may look harmless after one.
    for (int cycle = 0; cycle < 3; ++cycle) {
        CourseTracking again = open_tracking(path);
        QVERIFY(again.is_tracked(a1));
        QCOMPARE(again.is_tracked(a2), a2_ticked);
        QCOMPARE(again.is_tracked(u"M.3. Nature and creatures speak of God. - Job 12:7-10 "_s),
                 m3_ticked);
        // The bytes about to be written are compared before the file itself, so a failure shows
        // whether loading or writing changed them.
        QCOMPARE(again.file_bytes(), clean);
        // a1 is ticked in each row already, so ticking it once more must leave the bytes as they
        // are.
        QCOMPARE(again.track_modification(a1, true), QString());
        QCOMPARE(read(path), clean);
    }
}

void TestCourseTracking::unusable_temp_folder_falls_back_data()
{
    QTest::addColumn<QString>("tmpdir");
    // Names relative to the temporary folder, because Qt Test runs this function before init has
    // made that folder. In this row neither the folder nor its parent exists.
    QTest::newRow("missing folder") << u"gone/deeper"_s;
    // The path exists but is a plain file, so checking for existence alone would accept it.
    QTest::newRow("a file") << u"plain_file"_s;
}

void TestCourseTracking::unusable_temp_folder_falls_back()
{
    QFETCH(QString, tmpdir);
    write(QDir(temp->path()).filePath(u"plain_file"_s), "not a folder");
    // Replaces the value set by init just for this row; cleanup puts back the one from before the
    // test.
    qputenv("TMPDIR", QDir(temp->path()).filePath(tmpdir).toLocal8Bit());
    // Without the fallback the path is the bare file name, relative to the current folder.
    const QString path = old_course_tracker_path();
#ifdef Q_OS_WIN
    // On Windows there is no fallback folder, and an empty path says that there is no old file to
    // look for.
    QVERIFY(path.isEmpty());
#else
    QCOMPARE(path, u"/tmp/coursetracker.xml"_s);
#endif
}

void TestCourseTracking::old_file_moves_to_the_user_files_data()
{
    QTest::addColumn<QString>("old");    // what lies in the temporary folder
    QTest::addColumn<bool>("existing");  // a tracking file with the user's files already
    QTest::addColumn<bool>("moved");
    QTest::addColumn<QString>("message"); // how the console line begins; empty: none
    // The plain case: an old file and nothing in the new place, so it is moved and one line
    // reports it.
    QTest::newRow("own file, none yet: moved") << u"own"_s << false << true << u"Moved "_s;
    // Progress already in the new place is not overwritten. The old file stays, and nothing is
    // reported.
    QTest::newRow("one with the user's files wins")
        << u"own"_s << true << false << QString();
    QTest::newRow("nothing there") << u"none"_s << false << false << QString();
    // The link points to a valid tracking file, so being a link is the one reason for leaving it.
    QTest::newRow("a link is never followed") << u"link"_s << false << false << u"Left "_s;
    QTest::newRow("a folder") << u"folder"_s << false << false << u"Left "_s;
    QTest::newRow("another account's file") << u"foreign"_s << false << false << u"Left "_s;
}

void TestCourseTracking::old_file_moves_to_the_user_files()
{
    QFETCH(QString, old);
    QFETCH(bool, existing);
    QFETCH(bool, moved);
    QFETCH(QString, message);
    // A valid file with a1 ticked, so the move can be judged both by its bytes and by loading the
    // result.
    const QByteArray progress = "<tracked_modifications><bible_text tracked=\"true\">" +
                                a1.toUtf8() + "</bible_text></tracked_modifications>";
    const QString old_path = old_course_tracker_path();
    // Confirms that init's TMPDIR is in effect before anything is created at the old path.
    QCOMPARE(old_path, QDir(temp->path()).filePath(u"coursetracker.xml"_s));
    // The target of the link, kept beside it so that the test can see whether it was touched.
    const QString victim = QDir(temp->path()).filePath(u"victim.xml"_s);
    if (old == u"own" || old == u"foreign")
        write(old_path, progress);
    // Changing the owner is tried for this row alone and normally needs administrator rights.
    // QSKIP leaves out just this row, and cleanup still runs.
    if (old == u"foreign" && ::chown(QFile::encodeName(old_path).constData(), 65534, 65534) != 0)
        QSKIP("files of another account can be made only by the administrator");
    if (old == u"link") {
        write(victim, progress);
        // QFile::link takes the existing file first and the new link second, so old_path becomes
        // the link.
        QVERIFY(QFile::link(victim, old_path));
    }
    // A folder under the very name of the tracking file, which exists but cannot be read as one.
    if (old == u"folder")
        QVERIFY(QDir(temp->path()).mkdir(u"coursetracker.xml"_s));
    if (existing)
        write(course_tracker_path(), "<tracked_modifications />");

    const QString line = move_old_course_tracker();
    // A row without a message expects complete silence; otherwise just the start is compared,
    // because paths follow it.
    QVERIFY2(message.isEmpty() ? line.isEmpty() : line.startsWith(message), qPrintable(line));
    // The caller prints it as one line, so a line break would split the message.
    QVERIFY(!line.contains(u'\n'));
    if (moved) {
        // The bytes are the same as before: moving does not bring the file into the clean layout.
        QCOMPARE(read(course_tracker_path()), progress);
        QVERIFY(!QFileInfo::exists(old_path));
        QVERIFY(open_tracking(course_tracker_path()).is_tracked(a1));
        return;
    }
    QCOMPARE(read(course_tracker_path()),
             existing ? QByteArray("<tracked_modifications />") : QByteArray());
    // Needed beside the comparison above, where a missing file and an empty one look alike.
    QCOMPARE(QFileInfo::exists(course_tracker_path()), existing);
    // What was found is left exactly where it was.
    QCOMPARE(QFileInfo(old_path).isSymLink(), old == u"link");
    // For these rows the old path holds a plain file, which must keep its bytes; for a link, the
    // target is checked instead.
    if (old == u"own" || old == u"foreign")
        QCOMPARE(read(old_path), progress);
    if (old == u"link")
        QCOMPARE(read(victim), progress);
}

void TestCourseTracking::damaged_files_do_not_load_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // An XML document needs a root element, so an empty file is an error and not an empty list of
    // ticks.
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("cut off") << QByteArray("<tracked_modifications><bible_text>");
    // The root is complete, so a reader that stopped at its end would accept the file; the loader
    // must read on.
    QTest::newRow("junk after root") << QByteArray("<tracked_modifications/>x");
    // Read whole, such a file took 6.65 GB at the first tick.
    QTest::newRow("nested a million levels")
        << test::nested_xml("tracked_modifications", "bible_text", 1'000'000);
}

void TestCourseTracking::damaged_files_do_not_load()
{
    QFETCH(QByteArray, bytes);
    write(course_tracker_path(), bytes);
    QString error;
    // Failing means both no object and a reason in words, which the window shows to the user.
    QVERIFY(!CourseTracking::load(course_tracker_path(), &error));
    QVERIFY(!error.isEmpty());
    // Nothing is written over it.
    QCOMPARE(ensure_xml_file(), QString());
    // The file exists, damaged or not, so ensure_xml_file must not replace it with an empty one.
    QCOMPARE(read(course_tracker_path()), bytes);
}

void TestCourseTracking::reference_links_data()
{
    QTest::addColumn<QString>("lesson");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("targets");
    // A bare number takes over the book named before it: "41" is shown as it stands but leads to
    // "Genesis 41".
    QTest::newRow("chapters after a book")
        << u"F.7. Joseph's dreams, rise and redemption. - Genesis 37, 41, 45"_s
        << u"F.7. Joseph's dreams, rise and redemption."_s
        << QStringList{u"Genesis 37"_s, u"41"_s, u"45"_s}
        << QStringList{u"Genesis 37"_s, u"Genesis 41"_s, u"Genesis 45"_s};
    QTest::newRow("verse range after a chapter takes the book only")
        << u"N.11. Raises Jairus' daughter back to life - Luke 8:40-42, 49-56"_s
        << u"N.11. Raises Jairus' daughter back to life"_s
        << QStringList{u"Luke 8:40-42"_s, u"49-56"_s}
        << QStringList{u"Luke 8:40-42"_s, u"Luke 49-56"_s};
    QTest::newRow("each book its own")
        << u"O.1. The Great Commission - Mark 16:14-20, Matthew 28:16-20"_s
        << u"O.1. The Great Commission"_s << QStringList{u"Mark 16:14-20"_s, u"Matthew 28:16-20"_s}
        << QStringList{u"Mark 16:14-20"_s, u"Matthew 28:16-20"_s};
    // The leading digit belongs to the book's name and must not be taken for a chapter.
    QTest::newRow("numbered book") << u"A.9. Future rewards of salvation - 1 Peter 1"_s
                                   << u"A.9. Future rewards of salvation"_s
                                   << QStringList{u"1 Peter 1"_s} << QStringList{u"1 Peter 1"_s};
    // The separator is a hyphen with a space on both sides, so the one in "19:1-6" does not split
    // the text, and the description is the whole lesson.
    QTest::newRow("no separator, no links")
        << u"M.7. Heavens declare the glory of God. Psalms 19:1-6"_s
        << u"M.7. Heavens declare the glory of God. Psalms 19:1-6"_s << QStringList()
        << QStringList();
    // Words that are no reference still become a link, whose target is the text itself.
    QTest::newRow("words after the separator")
        << u"I.25. Born Again - as explained by Jesus Christ."_s << u"I.25. Born Again"_s
        << QStringList{u"as explained by Jesus Christ."_s}
        << QStringList{u"as explained by Jesus Christ."_s};
    // The space is dropped from the link but stays in the stored key, which is the full lesson
    // text.
    QTest::newRow("trailing space trimmed")
        << u"M.3. Nature and creatures speak of God. - Job 12:7-10 "_s
        << u"M.3. Nature and creatures speak of God."_s << QStringList{u"Job 12:7-10"_s}
        << QStringList{u"Job 12:7-10"_s};
}

void TestCourseTracking::reference_links()
{
    QFETCH(QString, lesson);
    QFETCH(QString, description);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, targets);
    const auto [described, references] = split_description_and_refs(lesson);
    QCOMPARE(described, description);
    QStringList got_texts;
    QStringList got_targets;
    // The namespace is written out because the test class has a member of the same name, which
    // would otherwise hide the function.
    for (const ReferenceLink &link : orvane::reference_links(references)) {
        got_texts.append(link.text);
        got_targets.append(link.target);
    }
    QCOMPARE(got_texts, texts);
    QCOMPARE(got_targets, targets);
    // The HTML must hold one anchor per link, and none when the lesson has no separator.
    QCOMPARE(build_reference_links(references).count(u"<a href="_s), texts.size());
}

void TestCourseTracking::link_colour_data()
{
    QTest::addColumn<QString>("background");
    QTest::addColumn<double>("brightness");
    QTest::addColumn<QString>("link");
    // Colour names are read without regard to case, and brightness runs up to 255 for white.
    QTest::newRow("white by name") << u"White"_s << 255.0 << u"#004d00"_s;
    QTest::newRow("short form") << u"#fff"_s << 255.0 << u"#004d00"_s;
    // In a grey the three channels are equal and the brightness is their value: hexadecimal 1e is
    // 30.
    QTest::newRow("dark") << u"#1e1e1e"_s << 30.0 << u"#90ee90"_s;
    // Exactly 128 still counts as a light background, while the row with 127 below falls on the
    // dark side.
    QTest::newRow("grey") << u"gray"_s << 128.0 << u"#004d00"_s;
    // A colour that cannot be read is given 128, which puts it with the light backgrounds and
    // their dark green links.
    QTest::newRow("unreadable counts as middle") << u"#12zz45"_s << 128.0 << u"#004d00"_s;
    QTest::newRow("too short") << u"#1234"_s << 128.0 << u"#004d00"_s;
    QTest::newRow("just below the middle") << u"#7f7f7f"_s << 127.0 << u"#90ee90"_s;
}

void TestCourseTracking::link_colour()
{
    QFETCH(QString, background);
    QFETCH(double, brightness);
    QFETCH(QString, link);
    // QCOMPARE allows for rounding between doubles, so a brightness computed from several channels
    // need not match to the last bit.
    QCOMPARE(get_brightness(background), brightness);
    QCOMPARE(link_color_for_background(background), link);
    // The colour is handed on to the HTML, where it must appear in the style of the link together
    // with the bold weight.
    QVERIFY(build_reference_links(u"John 3"_s, link)
                .contains(
                    u"style=\"color: %1; font-weight: bold; text-decoration: none;\""_s.arg(link)));
}

// Runs without a GUI application, so the functions tested here have to work without a display.
QTEST_GUILESS_MAIN(TestCourseTracking)
#include "test_course_tracking.moc"
