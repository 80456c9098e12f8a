// The MP3 player's playlist rules and the random verse generator's lookups, settings and
// pictures, without windows.

#include "media/core/playlist.h"
#include "media/core/random_verse.h"

#include "temp_app_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTest>

#include <stdexcept>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

namespace {

// The order matters: John stands before 1 John, so a lookup by the ending "John" meets the Gospel
// first. The gaps matter too: John has no 3:18 and 1 John has no 3:17, which lets the passage
// tests tell which book a verse came from.
const VerseList &fixture_verses()
{
    static const VerseList verses = [] {
        VerseList v;
        for (int i = 1; i <= 6; ++i)
            v.push_back({u"Psalms"_s, 23, i, u"P%1"_s.arg(i)});
        v.push_back({u"John"_s, 3, 16, u"Gospel"_s});
        v.push_back({u"John"_s, 3, 17, u"Gospel 17"_s});
        v.push_back({u"1 John"_s, 3, 16, u"Epistle"_s});
        v.push_back({u"1 John"_s, 3, 18, u"Epistle 18"_s});
        return v;
    }();
    return verses;
}

} // namespace

class TestMediaCore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void titles_data();
    void titles();
    void playlist_lists_lower_case_mp3_files_only();
    void versions_start_with_default_folder();
    void search_matches_file_names();
    void reorder_keeps_the_current_track();
    void steps_wrap_around();

    void passages_data();
    void passages();
    void malformed_references_data();
    void malformed_references();
    void long_range_stops_at_chapter_end();
    void verse_list_entries();
    void settings_round_trip();
    void damaged_settings_data();
    void damaged_settings();
    void wallpapers_listed_and_alternated();
    void cover_scaling_crops_evenly();

private:
    // One directory serves the whole run and nothing here empties it between tests, so what one
    // test writes is still there for the next. A new test needs file names that don't disturb the
    // listings of the others.
    test::TempAppDir dir;
};

// The rows fix the rule: the first three characters and the extension go, underscores become
// blanks, and words made only of digits lose their leading zeros. "46_1_Corinthians_013.mp3" loses
// "46_" and becomes "1 Corinthians 13".
void TestMediaCore::titles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    QTest::newRow("book and chapter") << u"01_Genesis_001.mp3"_s << u"Genesis 1"_s;
    QTest::newRow("two digits kept") << u"02_Exodus_040.mp3"_s << u"Exodus 40"_s;
    QTest::newRow("numbered book") << u"46_1_Corinthians_013.mp3"_s << u"1 Corinthians 13"_s;
    QTest::newRow("all zeros keep one") << u"xx_Intro_000_0.mp3"_s << u"Intro 0 0"_s;
    QTest::newRow("digits inside a word stay") << u"01_Track007b_010.mp3"_s << u"Track007b 10"_s;
    // Without its extension the name has two characters, fewer than the three of the prefix, and
    // the title is empty.
    QTest::newRow("shorter than the prefix") << u"ab.mp3"_s << QString();
}

void TestMediaCore::titles()
{
    QFETCH(QString, file);
    QFETCH(QString, title);
    QCOMPARE(get_formatted_mp3_title(file), title);
}

// The names differ from a wanted one in a single respect each: the case of the extension, another
// extension, or a place in a subfolder. A folder that doesn't exist gives an empty list, not an
// error.
void TestMediaCore::playlist_lists_lower_case_mp3_files_only()
{
    const QString folder = dir.file(u"MP3_01_WEB"_s);
    QVERIFY(QDir().mkpath(folder + u"/nested"_s));
    // A directory whose name ends in ".mp3" must not be taken for a track.
    QVERIFY(QDir().mkpath(folder + u"/folder.mp3"_s));
    for (const QString &name : {u"01_Genesis_001.mp3"_s, u"02_Exodus_002.mp3"_s, u"UPPER.MP3"_s,
                                u"Mixed.Mp3"_s, u"readme.txt"_s, u"nested/03_Leviticus_001.mp3"_s})
        dir.write(u"MP3_01_WEB/"_s + name, "x");
    QStringList names = list_mp3_files(folder);
    // Sorting first keeps the test independent of the order in which the folder is read.
    names.sort();
    QCOMPARE(names, (QStringList{u"01_Genesis_001.mp3"_s, u"02_Exodus_002.mp3"_s}));
    QCOMPARE(list_mp3_files(dir.file(u"missing"_s)), QStringList());
}

void TestMediaCore::versions_start_with_default_folder()
{
    // The default folder's path is expected in first place before this test has put any recording
    // into it.
    QStringList listed = list_bible_versions(dir.path());
    QCOMPARE(listed.value(0), QDir(dir.path()).filePath(u"MP3_01_WEB"_s));
    // Just two of these folders qualify. "visualguide" holds no recording, and "Nested" has one
    // only a level further down, which doesn't count. The loose file.mp3 written below is no
    // folder at all.
    for (const QString &folder :
         {u"MP3_01_WEB"_s, u"Other"_s, u"visualguide"_s, u"Upper"_s, u"Nested/inner"_s})
        QVERIFY(QDir().mkpath(dir.file(folder)));
    dir.write(u"MP3_01_WEB/01_Genesis_001.mp3"_s, "x");
    dir.write(u"Other/43_John_001.mp3"_s, "x");
    dir.write(u"visualguide/chart.png"_s, "x");
    dir.write(u"Upper/LOUD.MP3"_s, "x"); // not a file the playlist would list
    dir.write(u"Nested/inner/01_Genesis_001.mp3"_s, "x");
    dir.write(u"file.mp3"_s, "x");
    listed = list_bible_versions(dir.path());
    QCOMPARE(listed, (QStringList{dir.file(u"MP3_01_WEB"_s), dir.file(u"Other"_s)}));
}

// The result holds positions in the playlist, not names, so a match can be played without looking
// it up again. Case is ignored: "john" finds both "43_John_001.mp3" at 0 and "62_1_JOHN_002.mp3"
// at 2.
void TestMediaCore::search_matches_file_names()
{
    const QStringList playlist = {u"43_John_001.mp3"_s, u"01_Genesis_001.mp3"_s,
                                  u"62_1_JOHN_002.mp3"_s, u"19_Psalms_023.mp3"_s};
    QCOMPARE(search_playlist(playlist, u"john"_s), (QList<int>{0, 2}));
    QCOMPARE(search_playlist(playlist, u"_001"_s), (QList<int>{0, 1}));
    QCOMPARE(search_playlist(playlist, u"psalms 23"_s), QList<int>{}); // names, not titles
    QCOMPARE(search_playlist(playlist, u"exodus"_s), QList<int>{});
}

void TestMediaCore::reorder_keeps_the_current_track()
{
    QStringList playlist;
    // The names run from "l_track.mp3" down to "a_track.mp3", twelve in reverse alphabetical
    // order.
    for (int i = 0; i < 12; ++i)
        playlist << u"%1_track.mp3"_s.arg(char('l' - i));
    const QStringList original = playlist;
    // The fixed seed makes the shuffle the same on every run; with a random one, the check that
    // the order changed could fail by chance.
    QRandomGenerator random(3);
    // The return value is the new position of the track that was at 4. The caller has to take it
    // over, or its index would point at another track.
    const int moved = shuffle_keeping_current(playlist, 4, random);
    QCOMPARE(playlist.at(moved), original.at(4));
    QVERIFY(playlist != original);
    QStringList sorted_original = original;
    sorted_original.sort();
    QStringList sorted_shuffled = playlist;
    sorted_shuffled.sort();
    // Equal sorted copies prove that the shuffle only rearranged the list, with no track lost or
    // doubled.
    QCOMPARE(sorted_shuffled, sorted_original);

    QStringList names = {u"b.mp3"_s, u"B.mp3"_s, u"a.mp3"_s, u"10.mp3"_s, u"9.mp3"_s};
    // The order goes by character code: digits, then capitals, then small letters, and "10" before
    // "9" because '1' is less than '9'. The current track "b.mp3" therefore moves from 0 to 4.
    QCOMPARE(sort_keeping_current(names, 0), 4);
    QCOMPARE(names, (QStringList{u"10.mp3"_s, u"9.mp3"_s, u"B.mp3"_s, u"a.mp3"_s, u"b.mp3"_s}));
    QCOMPARE(sort_keeping_current(names, 7), 7); // no valid track: position left as it was
}

// Stepping wraps in both directions: from 0 back by one gives 4 of 5, where a plain C++ remainder
// would give -1. An empty playlist gives 0, and position 9 of 3 stepped by one gives 10 modulo 3,
// which is 1.
void TestMediaCore::steps_wrap_around()
{
    QCOMPARE(step_index(0, 5, -1), 4);
    QCOMPARE(step_index(4, 5, 1), 0);
    QCOMPARE(step_index(2, 5, 1), 3);
    QCOMPARE(step_index(0, 0, 1), 0);
    QCOMPARE(step_index(9, 3, 1), 1); // past the end after a shorter folder was loaded
    // Repeating one track wins over the flag. With "None" the flag alone decides between the next
    // track and the end.
    QCOMPARE(end_of_track_action(u"One"_s, true), EndOfTrack::PlaySameAgain);
    QCOMPARE(end_of_track_action(u"All"_s, false), EndOfTrack::PlayNext);
    QCOMPARE(end_of_track_action(u"None"_s, true), EndOfTrack::PlayNext);
    QCOMPARE(end_of_track_action(u"None"_s, false), EndOfTrack::Finish);
    // The mode is the button text without "Repeat "; a text without that word stays as it is.
    QCOMPARE(repeat_mode_for(u"Repeat One"_s), u"One"_s);
    QCOMPARE(repeat_mode_for(u"None"_s), u"None"_s);
    QCOMPARE(format_play_time(0), u"00:00"_s);
}

void TestMediaCore::passages_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("shown");
    QTest::newRow("one verse") << u"Psalms 23:2"_s << u"P2\n\n- Psalms 23:2"_s;
    QTest::newRow("range joined by blanks")
        << u"Psalms 23:1-3"_s << u"P1 P2 P3\n\n- Psalms 23:1-3"_s;
    // The lookup compares the end of the book's name, and "Psalms" doesn't end in "Psalm", so the
    // shorter form matches nothing.
    QTest::newRow("singular book word finds nothing")
        << u"Psalm 23:1-3"_s << u"Verse not found in WEB\n\n- Psalm 23:1-3"_s;
    QTest::newRow("gospel before epistle") << u"John 3:16"_s << u"Gospel\n\n- John 3:16"_s;
    // The book is chosen anew for each verse: 16 and 17 come from John, while 18, which John lacks
    // here, comes from 1 John.
    QTest::newRow("each verse from the first book that has it")
        << u"John 3:16-18"_s << u"Gospel Gospel 17 Epistle 18\n\n- John 3:16-18"_s;
    // Verses 15 and 17 are absent from 1 John. John's 3:17 doesn't fill the gap, because "John"
    // doesn't end in "1 John".
    QTest::newRow("missing verses skipped")
        << u"1 John 3:15-18"_s << u"Epistle Epistle 18\n\n- 1 John 3:15-18"_s;
    QTest::newRow("reversed range finds nothing")
        << u"Psalms 23:3-1"_s << u"Verse not found in WEB\n\n- Psalms 23:3-1"_s;
    // The number is above 2147483647, the largest int. It still has the form of a reference, so it
    // counts as a verse not found and doesn't throw.
    QTest::newRow("verse number beyond int")
        << u"Psalms 23:99999999999"_s << u"Verse not found in WEB\n\n- Psalms 23:99999999999"_s;
}

void TestMediaCore::passages()
{
    QFETCH(QString, reference);
    QFETCH(QString, shown);
    QCOMPARE(compose_passage(fixture_verses(), reference, u"WEB"_s), shown);
}

// Text that doesn't have the form "book chapter:verse" throws, unlike a well-formed reference to a
// verse that doesn't exist, which gives a "not found" passage.
void TestMediaCore::malformed_references_data()
{
    QTest::addColumn<QString>("reference");
    QTest::newRow("no colon") << u"Genesis 1"_s;
    QTest::newRow("verse not a number") << u"Genesis 1:x"_s;
    QTest::newRow("chapter not a number") << u"Genesis one:1"_s;
    QTest::newRow("empty") << QString();
    QTest::newRow("range end missing") << u"Psalms 23:1-"_s;
}

void TestMediaCore::malformed_references()
{
    QFETCH(QString, reference);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             compose_passage(fixture_verses(), reference, u"WEB"_s));
}

// Numbers past the last verse add nothing to the text, so a range may end far beyond the chapter.
void TestMediaCore::long_range_stops_at_chapter_end()
{
    QCOMPARE(compose_passage(fixture_verses(), u"Psalms 23:5-100000"_s, u"WEB"_s),
             u"P5 P6\n\n- Psalms 23:5-100000"_s);
    // The end is the largest int, so a loop that counted up to it and compared with "<=" would
    // overflow. The 17 characters compared are six two-letter verses and five blanks.
    QCOMPARE(compose_passage(fixture_verses(), u"Psalms 23:1-2147483647"_s, u"WEB"_s).left(17),
             u"P1 P2 P3 P4 P5 P6"_s);
    QCOMPARE(get_passage_text(fixture_verses(), u"John"_s, 3, 16), u"Gospel"_s);
    // An empty book name is the ending of every name, so chapter and verse alone decide; 1 John
    // has the one 3:18 in the list.
    QCOMPARE(get_passage_text(fixture_verses(), QString(), 3, 18), u"Epistle 18"_s);
    QCOMPARE(get_passage_text(fixture_verses(), u"Jude"_s, 1, 1), u"Passage not found"_s);
}

// Each array element yields one entry, so positions are kept: an object without "verse" and the
// bare number 7 both give an empty string. A top level that isn't an array, or broken JSON,
// throws.
void TestMediaCore::verse_list_entries()
{
    QCOMPARE(parse_verse_list(R"([{"verse": "John 3:16", "note": 1}, {"other": "x"}, 7,
                                 {"verse": "Song of Solomon 2:4"}])"),
             (QStringList{u"John 3:16"_s, QString(), QString(), u"Song of Solomon 2:4"_s}));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, parse_verse_list("{\"verse\": \"John 3:16\"}"));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, parse_verse_list("[{"));
}

void TestMediaCore::settings_round_trip()
{
    const QString path = dir.file(u"bible_random_settings.json"_s);
    // The file doesn't exist yet, so this load shows the defaults, WEB and 18.
    RandomSettings defaults = load_random_settings(path);
    QCOMPARE(defaults.version, u"WEB"_s);
    QCOMPARE(defaults.font_size, 18);
    QCOMPARE(save_random_settings(path, {u"Tok Pisin"_s, 36}).error, QString());
    // The bytes are compared exactly: two blanks of indent, "version" before "font_size", and no
    // line break at the end.
    QCOMPARE(dir.read(u"bible_random_settings.json"_s),
             QByteArray("{\n  \"version\": \"Tok Pisin\",\n  \"font_size\": 36\n}"));
    QString error;
    const RandomSettings back = load_random_settings(path, &error);
    QCOMPARE(back.version, u"Tok Pisin"_s);
    QCOMPARE(back.font_size, 36);
    QVERIFY(error.isEmpty());
}

// Two kinds of damage are told apart. Content that isn't a JSON object is reported and gives all
// defaults. Within an object each unusable value falls back alone and without a report, so an
// unknown version becomes WEB while its size 12 is kept.
void TestMediaCore::damaged_settings_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("font_size");
    QTest::addColumn<bool>("reported");
    QTest::newRow("not JSON") << QByteArray("{\"version\": ") << u"WEB"_s << 18 << true;
    QTest::newRow("a list") << QByteArray("[1]") << u"WEB"_s << 18 << true;
    QTest::newRow("size outside the buttons' range kept")
        << QByteArray(R"({"version": "KJV", "font_size": 72})") << u"KJV"_s << 72 << false;
    QTest::newRow("wrong types") << QByteArray(R"({"version": 5, "font_size": "20"})") << u"WEB"_s
                                 << 18 << false;
    QTest::newRow("size as a float")
        << QByteArray(R"({"font_size": 20.0})") << u"WEB"_s << 18 << false;
    QTest::newRow("size beyond int")
        << QByteArray(R"({"font_size": 99999999999})") << u"WEB"_s << 18 << false;
    QTest::newRow("version no list has")
        << QByteArray(R"({"version": "../secret", "font_size": 12})") << u"WEB"_s << 12 << false;
}

void TestMediaCore::damaged_settings()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, version);
    QFETCH(int, font_size);
    QFETCH(bool, reported);
    // Every row writes the same file anew, replacing what the save of the row before left there.
    dir.write(u"s.json"_s, content);
    QString error;
    const RandomSettings settings = load_random_settings(dir.file(u"s.json"_s), &error);
    QCOMPARE(settings.version, version);
    QCOMPARE(settings.font_size, font_size);
    QCOMPARE(!error.isEmpty(), reported);

    // The next save keeps a file that could not be parsed aside, with its bytes, before it
    // writes the new one; a file that parsed is simply replaced.
    const RewriteResult written = save_random_settings(dir.file(u"s.json"_s), settings);
    QVERIFY2(written.ok(), qPrintable(written.error));
    QCOMPARE(written.was_set_aside(), reported);
    if (reported) {
        // Only the start of the name is checked, as the rest isn't fixed here; the path comes from
        // the save's result.
        QVERIFY(QFileInfo(written.set_aside_path).fileName().startsWith(u"s.json.corrupt-"_s));
        QFile kept(written.set_aside_path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), content);
    }
    // Loading once more shows that the save left a readable file in place, whether or not the old
    // one was set aside.
    QCOMPARE(load_random_settings(dir.file(u"s.json"_s)).font_size, font_size);
}

// A wallpaper's name starts with "bg_" and ends in a JPEG extension, both in any case. Of the
// three names left out, one has another extension and two lack the prefix at the start.
void TestMediaCore::wallpapers_listed_and_alternated()
{
    for (const QString &name : {u"bg_one.jpg"_s, u"BG_Two.JPEG"_s, u"bg_three.png"_s,
                                u"background.jpg"_s, u"xbg_four.jpg"_s})
        dir.write(name, "x");
    QStringList found = list_wallpapers(dir.path());
    for (QString &path : found)
        path = QFileInfo(path).fileName();
    found.sort();
    QCOMPARE(found, (QStringList{u"BG_Two.JPEG"_s, u"bg_one.jpg"_s}));

    QRandomGenerator random(11);
    // With no picture the choice is -1, and a single picture may follow itself, since there is
    // nothing to change to.
    QCOMPARE(choose_wallpaper(0, -1, random), -1);
    QCOMPARE(choose_wallpaper(1, 0, random), 0);
    // Ten rounds, because one draw could avoid the last picture by luck. With two pictures the
    // choice is forced to the other one; with three it may be either of the remaining two.
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(choose_wallpaper(2, 0, random), 1);
        QCOMPARE(choose_wallpaper(2, 1, random), 0);
        QVERIFY(choose_wallpaper(3, 2, random) != 2);
    }
}

void TestMediaCore::cover_scaling_crops_evenly()
{
    // Red, green, blue thirds: a wide picture keeps only the middle of its width.
    QImage wide(2400, 600, QImage::Format_RGB32);
    QPainter painter(&wide);
    painter.fillRect(0, 0, 800, 600, Qt::red);
    painter.fillRect(800, 0, 800, 600, Qt::green);
    painter.fillRect(1600, 0, 800, 600, Qt::blue);
    painter.end();
    // The height already fits, so nothing is scaled and 1600 of the 2400 columns go, 800 on each
    // side. What is left is columns 800 to 1599, the green third; the pixels near both edges would
    // show red or blue if the crop were off centre by more than a few columns.
    const QImage covered = cover_scaled(wide);
    QCOMPARE(covered.size(), QSize(800, 600));
    QCOMPARE(QColor(covered.pixel(10, 300)), QColor(Qt::green));
    QCOMPARE(QColor(covered.pixel(790, 300)), QColor(Qt::green));

    QImage small(400, 400, QImage::Format_RGB32);
    small.fill(Qt::yellow);
    // The square grows by the larger factor, 2, to 800 by 800, and then loses 200 rows. The factor
    // 1.5 would fit the height but leave the width at 600.
    QCOMPARE(cover_scaled(small).size(), QSize(800, 600)); // scaled up to cover
    QVERIFY(cover_scaled(QImage()).isNull());
}

QTEST_GUILESS_MAIN(TestMediaCore)
#include "test_media_core.moc"
