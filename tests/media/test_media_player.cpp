// The MP3 player window over real SDL2_mixer (dummy driver): short tone recordings written with
// the program's own encoder into a fresh application directory.

#include "media/audio/mp3_encoder.h"
#include "media/core/audio_mixer.h"
#include "media/widgets/bible_media_player.h"

#include "tool_window_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <numbers>

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// The rate of 22050 has to be the same in the sample count, the sine and the encoder call, or
// length and pitch would change. The default 0.4 seconds makes 8820 samples, and the amplitude
// 6000 stays well inside 16 bits.
QByteArray tone_mp3(double seconds)
{
    std::vector<int16_t> samples(std::size_t(seconds * 22050));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(6000 * std::sin(2 * std::numbers::pi * 330 * double(i) / 22050));
    return encode_mp3(samples, 22050);
}

// The constructor only writes files; the window opens in player(). A test can therefore add
// recordings in between and find them in the playlist.
struct PlayerFixture : ToolWindowFixture
{
    // Three short chapters (and a long one for the cases that need a track to keep playing).
    explicit PlayerFixture(double seconds = 0.4)
    {
        QDir().mkpath(dir.file(u"MP3_01_WEB"_s));
        for (const QString &name :
             {u"01_Genesis_001.mp3"_s, u"01_Genesis_002.mp3"_s, u"02_Exodus_040.mp3"_s})
            dir.write(u"MP3_01_WEB/"_s + name, tone_mp3(seconds));
        // Neither of these two belongs in the playlist, so the tests count on exactly three
        // tracks.
        dir.write(u"MP3_01_WEB/UPPER.MP3"_s, tone_mp3(0.2));
        dir.write(u"MP3_01_WEB/readme.txt"_s, "not audio");
    }

    // Sorting fixes the positions the tests use: Genesis 1 at 0, Genesis 2 at 1, Exodus 40 at 2.
    // Each call opens a further window, and the result is null if none could be opened.
    BibleMediaPlayer *player()
    {
        auto *window = open_as<BibleMediaPlayer>(u"BibleMediaPlayer"_s);
        if (window) {
            window->playlist.sort(); // the file system's order is not fixed
            window->sort_ascending();
        }
        return window;
    }
};

// Finds a widget by type and object name, null if there is none. The names are part of what the
// tests rely on, so renaming a widget breaks them.
template<typename T> T *child(QWidget *window, const QString &name)
{
    return window->findChild<T *>(name);
}

// A name that belongs to neither a label nor a button gives an empty string, so a comparison fails
// instead of the test crashing.
QString text_of(QWidget *window, const QString &name)
{
    if (auto *label = child<QLabel>(window, name))
        return label->text();
    if (auto *button = child<QPushButton>(window, name))
        return button->text();
    return {};
}

// These are the titles on show, which after a search are fewer than the entries of the window's
// playlist.
QStringList rows(QWidget *window)
{
    QStringList shown;
    auto *list = child<QListWidget>(window, u"playlist_widget"_s);
    for (int i = 0; i < list->count(); ++i)
        shown << list->item(i)->text();
    return shown;
}

} // namespace

// Each test builds its own fixture with its own directory and windows, but the mixer behind
// audio_mixer() is shared by all players. That is why the tests compare its count of started
// tracks with an earlier reading, not with a fixed number, and why those that start a long
// recording stop it or close the window before they end.
class TestMediaPlayer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lists_titles_and_starts_idle();
    void missing_default_folder_leaves_playlist_empty();
    void play_pause_and_stop();
    void end_of_track_data();
    void end_of_track();
    void undecodable_file_reports_error();
    void shuffle_keeps_track_and_next_follows_new_order();
    void search_then_double_click_plays_that_match();
    void volume_is_shown_and_set();
    void browse_adds_the_folder_inside();
    void closing_one_player_keeps_the_other_playing();
};

void TestMediaPlayer::lists_titles_and_starts_idle()
{
    PlayerFixture fx;
    BibleMediaPlayer *window = fx.player();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), u"Talvo MP3 Bible - Modern Media Player"_s);
    QCOMPARE(rows(window), (QStringList{u"Genesis 1"_s, u"Genesis 2"_s, u"Exodus 40"_s}));
    QCOMPARE(text_of(window, u"status_label"_s), u"🎵 No MP3 Playing"_s);
    QCOMPARE(text_of(window, u"play_button"_s), u"▶ Play"_s);
    QCOMPARE(child<QComboBox>(window, u"version_combo"_s)->itemText(0), u"MP3_01_WEB"_s);
    QCOMPARE(audio_mixer().user_count(), 1);
    // The label isn't merely hidden: with sound available it must not exist at all.
    QVERIFY(!child<QLabel>(window, u"sound_off_label"_s)); // only when there is no sound
}

// The plain fixture writes no recordings, so there is no default folder. Play, next and shuffle
// must then do nothing, leaving even the status text as it was.
void TestMediaPlayer::missing_default_folder_leaves_playlist_empty()
{
    ToolWindowFixture fx;
    auto *window = fx.open_as<BibleMediaPlayer>(u"BibleMediaPlayer"_s);
    QVERIFY(window->playlist.isEmpty());
    child<QPushButton>(window, u"play_button"_s)->click();
    child<QPushButton>(window, u"next_button"_s)->click();
    child<QPushButton>(window, u"shuffle_button"_s)->click();
    QCOMPARE(text_of(window, u"status_label"_s), u"🎵 No MP3 Playing"_s);
    QVERIFY(!window->is_playing);
}

// One button does three things in turn: the first click starts the track, the second pauses it and
// the third resumes it. Three seconds of sound keep the track from ending between the checks.
void TestMediaPlayer::play_pause_and_stop()
{
    PlayerFixture fx(3.0);
    BibleMediaPlayer *window = fx.player();
    auto *play = child<QPushButton>(window, u"play_button"_s);
    play->click();
    QCOMPARE(play->text(), u"⏸ Pause"_s);
    QCOMPARE(text_of(window, u"status_label"_s), u"🎵 Now Playing: Genesis 1"_s);
    QCOMPARE(text_of(window, u"track_label"_s), u"Track 1 of 3"_s);
    QCOMPARE(child<QListWidget>(window, u"playlist_widget"_s)->currentRow(), 0);
    QVERIFY(audio_mixer().is_playing());

    play->click();
    QCOMPARE(play->text(), u"▶ Play"_s);
    QVERIFY(window->paused);
    // A pause is not the end of the track, however long it lasts.
    QTest::qWait(1200);
    // A paused track still counts as playing; "paused" is a separate flag. If the silent mixer
    // were taken for the end of the track, the status would have changed during the wait.
    QVERIFY(window->is_playing);
    QCOMPARE(text_of(window, u"status_label"_s), u"🎵 Now Playing: Genesis 1"_s);
    play->click();
    QCOMPARE(play->text(), u"⏸ Pause"_s);

    child<QPushButton>(window, u"stop_button"_s)->click();
    QCOMPARE(play->text(), u"▶ Play"_s);
    QCOMPARE(text_of(window, u"status_label"_s), u"⏹ Stopped"_s);
    QCOMPARE(text_of(window, u"track_label"_s), u"Ready to play..."_s);
    QVERIFY(!audio_mixer().is_playing());
    // Playing selected the row of the track, and stopping takes that selection away again.
    QVERIFY(child<QListWidget>(window, u"playlist_widget"_s)->selectedItems().isEmpty());
}

// Each row starts from the last of three tracks, so "next" has to wrap round to index 0.
// "Finished" and "same again" both stay at 2, and only the status text tells them apart.
void TestMediaPlayer::end_of_track_data()
{
    QTest::addColumn<QString>("repeat");
    QTest::addColumn<bool>("autoplay");
    QTest::addColumn<QString>("then"); // the status once the last track has ended
    QTest::addColumn<int>("index");
    QTest::newRow("neither: finished") << u"None"_s << false << u"🏁 Finished playing"_s << 2;
    QTest::newRow("repeat one: same again")
        << u"Repeat One"_s << false << u"🎵 Now Playing: Exodus 40"_s << 2;
    QTest::newRow("repeat all: first after last")
        << u"Repeat All"_s << false << u"🎵 Now Playing: Genesis 1"_s << 0;
    QTest::newRow("autoplay: first after last")
        << u"None"_s << true << u"🎵 Now Playing: Genesis 1"_s << 0;
}

void TestMediaPlayer::end_of_track()
{
    QFETCH(QString, repeat);
    QFETCH(bool, autoplay);
    QFETCH(QString, then);
    QFETCH(int, index);
    PlayerFixture fx;
    BibleMediaPlayer *window = fx.player();
    // The window notices the end of a track through this timer. At 50 ms it does so soon after the
    // 0.4 seconds of sound, well inside the wait of 4 seconds below.
    child<QTimer>(window, u"end_of_track_timer"_s)->setInterval(50);
    child<QComboBox>(window, u"repeat_combo"_s)->setCurrentText(repeat);
    if (autoplay) {
        child<QPushButton>(window, u"autoplay_button"_s)->click();
        QCOMPARE(text_of(window, u"autoplay_button"_s), u"🔄 Autoplay: ON"_s);
    }
    window->current_index = 2;
    window->play();
    // Read after play(), so the first start is already counted. Read before it, the count would be
    // higher at once and the wait would end while the first track was still running.
    const quint64 started = audio_mixer().tracks_started();
    // Either outcome ends the wait: another track started, or playback finished for good.
    QTRY_VERIFY_WITH_TIMEOUT(audio_mixer().tracks_started() > started || !window->is_playing, 4000);
    QCOMPARE(text_of(window, u"status_label"_s), then);
    QCOMPARE(window->current_index, index);
    if (then == u"🏁 Finished playing"_s) {
        QCOMPARE(text_of(window, u"play_button"_s), u"▶ Play"_s);
        child<QPushButton>(window, u"play_button"_s)->click(); // the same track again
        QCOMPARE(text_of(window, u"status_label"_s), u"🎵 Now Playing: Exodus 40"_s);
    }
    // By now a track is playing again in every row, the finished one included, because its button
    // was clicked once more.
    window->stop();
}

void TestMediaPlayer::undecodable_file_reports_error()
{
    PlayerFixture fx;
    // The name sorts before "01_", which puts the file at index 0. It must be written before
    // player() opens the window and reads the folder.
    fx.dir.write(u"MP3_01_WEB/00_garbage.mp3"_s, QByteArray("not audio at all\n").repeated(50));
    BibleMediaPlayer *window = fx.player();
    QCOMPARE(window->playlist.value(0), u"00_garbage.mp3"_s);
    window->current_index = 0;
    child<QPushButton>(window, u"play_button"_s)->click();
    QVERIFY(text_of(window, u"status_label"_s).startsWith(u"❌ Error playing: "_s));
    // The fixed part of the message has 17 characters, so more than 20 means that a reason follows
    // it.
    QVERIFY(text_of(window, u"status_label"_s).size() > 20);
    QVERIFY(!window->is_playing);
    QCOMPARE(text_of(window, u"play_button"_s), u"▶ Play"_s);
}

void TestMediaPlayer::shuffle_keeps_track_and_next_follows_new_order()
{
    PlayerFixture fx(3.0);
    // Ten more chapters, 003 to 012, make thirteen tracks, the number used for the wrap below.
    for (int i = 3; i <= 12; ++i)
        fx.dir.write(u"MP3_01_WEB/01_Genesis_%1.mp3"_s.arg(i, 3, 10, QLatin1Char('0')),
                     tone_mp3(0.2));
    BibleMediaPlayer *window = fx.player();
    window->current_index = 4;
    window->play();
    const QString playing = window->playlist.at(4);
    const quint64 started = audio_mixer().tracks_started();
    child<QPushButton>(window, u"shuffle_button"_s)->click();
    // The index has moved along with its track: it may no longer be 4, but it still points at the
    // same file.
    QCOMPARE(window->playlist.at(window->current_index), playing);
    QCOMPARE(audio_mixer().tracks_started(), started); // not interrupted
    auto *list = child<QListWidget>(window, u"playlist_widget"_s);
    QCOMPARE(list->currentRow(), window->current_index);
    // Worked out from the shuffled list before the click. If the current track ended up last, at
    // 12, the one after it is 13 modulo 13, the first.
    const QString after = window->playlist.at((window->current_index + 1) % 13);
    child<QPushButton>(window, u"next_button"_s)->click();
    QCOMPARE(window->playlist.at(window->current_index), after);
    window->stop();
}

// The search works on trimmed text in small letters, as the quoted word in the status shows, and
// both the Return key and the button start it.
void TestMediaPlayer::search_then_double_click_plays_that_match()
{
    PlayerFixture fx(3.0);
    BibleMediaPlayer *window = fx.player();
    auto *search = child<QLineEdit>(window, u"search_input"_s);
    search->setText(u"  GENESIS "_s);
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(rows(window), (QStringList{u"Genesis 1"_s, u"Genesis 2"_s}));
    QCOMPARE(text_of(window, u"status_label"_s), u"🔍 Found 2 matches for 'genesis'"_s);
    auto *list = child<QListWidget>(window, u"playlist_widget"_s);
    // The signal is emitted directly, so the test needs no mouse position over the row.
    Q_EMIT list->itemDoubleClicked(list->item(1));
    QCOMPARE(text_of(window, u"status_label"_s), u"🎵 Now Playing: Genesis 2"_s);
    QCOMPARE(window->current_index, 1);

    search->setText(u"psalms"_s);
    child<QPushButton>(window, u"search_button"_s)->click();
    QVERIFY(rows(window).isEmpty());
    QCOMPARE(text_of(window, u"status_label"_s), u"🔍 No matches found for 'psalms'"_s);
    QCOMPARE(window->playlist.size(), 3); // the playlist itself is unchanged

    // An empty search is the way back to the full list.
    search->clear();
    child<QPushButton>(window, u"search_button"_s)->click();
    QCOMPARE(rows(window).size(), 3);
    window->stop();
}

void TestMediaPlayer::volume_is_shown_and_set()
{
    PlayerFixture fx;
    BibleMediaPlayer *window = fx.player();
    child<QSlider>(window, u"volume_slider"_s)->setValue(35);
    QCOMPARE(text_of(window, u"volume_label"_s), u"35%"_s);
    QCOMPARE(window->volume, 0.35);
    window->play();
    // SDL2_mixer counts volume from 0 to 128: 0.35 times 128 is 44.8, rounded to 45.
    QCOMPARE(audio_mixer().volume(), 45);
    window->play_next(); // stays for later tracks
    QCOMPARE(audio_mixer().volume(), 45);
    child<QSlider>(window, u"volume_slider"_s)->setValue(100);
    window->stop();
}

// The user picks the folder above, "audio", and the player takes the MP3_01_WEB folder inside it.
void TestMediaPlayer::browse_adds_the_folder_inside()
{
    PlayerFixture fx;
    QDir().mkpath(fx.dir.file(u"audio/MP3_01_WEB"_s));
    fx.dir.write(u"audio/MP3_01_WEB/43_John_003.mp3"_s, tone_mp3(0.2));
    BibleMediaPlayer *window = fx.player();
    auto *combo = child<QComboBox>(window, u"version_combo"_s);
    const int before = combo->count();

    // No answer has been queued, so the dialog counts as cancelled. The version list stays as it
    // was, yet the caption shows that the dialog was opened.
    child<QPushButton>(window, u"browse_button"_s)->click(); // cancelled
    QCOMPARE(combo->count(), before);
    QCOMPARE(fx.dialogs.directory_captions, QStringList{u"Select MP3_01_WEB Folder"_s});

    fx.dialogs.file_answers = {fx.dir.file(u"audio"_s)};
    child<QPushButton>(window, u"browse_button"_s)->click();
    QCOMPARE(combo->count(), before + 1);
    // The new folder is appended, so its index equals the old count, and it is selected at once;
    // its single recording replaces the rows shown.
    QCOMPARE(combo->currentIndex(), before);
    QCOMPARE(window->current_directory, fx.dir.file(u"audio/MP3_01_WEB"_s));
    QCOMPARE(rows(window), QStringList{u"John 3"_s});
}

// The mixer counts its users, one for each open player. Closing the first window lowers the count
// from 2 to 1 and must leave the mixer open for the second; closing the last brings it to 0 and
// ends the sound.
void TestMediaPlayer::closing_one_player_keeps_the_other_playing()
{
    PlayerFixture fx(3.0);
    BibleMediaPlayer *first = fx.player();
    BibleMediaPlayer *second = fx.player();
    QCOMPARE(audio_mixer().user_count(), 2);
    second->play();
    first->close();
    QCOMPARE(audio_mixer().user_count(), 1);
    QVERIFY(audio_mixer().is_open());
    // Closing stops the shared stream, as "Stop" does; the other player can play on.
    second->play();
    QVERIFY(audio_mixer().is_playing());
    second->close();
    QCOMPARE(audio_mixer().user_count(), 0);
    QVERIFY(!audio_mixer().is_playing());
}

// Real widgets need a full QApplication, which this macro creates; the guiless variant would not
// do.
QTEST_MAIN(TestMediaPlayer)
#include "test_media_player.moc"
