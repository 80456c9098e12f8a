// The shared mixer over real SDL2_mixer (SDL's dummy driver plays in real time without a
// device), and the audio the program makes for itself: tones and speech encoded to MP3 and
// decoded again by the same library the player uses.

#include "media/audio/audio_bible.h"
#include "media/audio/mp3_encoder.h"
#include "media/audio/sound_effects.h"
#include "media/audio/speech_render.h"
#include "media/core/audio_mixer.h"

#include "temp_app_dir.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <SDL_mixer.h>

#include <cmath>
#include <numbers>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

namespace {

std::vector<int16_t> tone(double seconds, double frequency = 440.0, int rate = 22050)
{
    std::vector<int16_t> samples(std::size_t(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(8000 * std::sin(2 * std::numbers::pi * frequency * double(i) / rate));
    return samples;
}

void write_bytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The length SDL_mixer decodes from an MP3 file, in seconds; -1 when it cannot load it.
double decoded_seconds(const QString &path)
{
    Mix_Music *music = Mix_LoadMUS(QFile::encodeName(path).constData());
    if (!music)
        return -1;
    const double seconds = Mix_MusicDuration(music);
    Mix_FreeMusic(music);
    return seconds;
}

} // namespace

class TestAudio : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A failed check must not leave the device open for the next case.
    void cleanup()
    {
        while (audio_mixer().is_open())
            audio_mixer().release();
    }
    void mixer_opens_with_first_user_and_closes_with_last();
    void play_pause_resume_and_stop();
    void track_runs_out_on_its_own();
    void volume_is_scaled_and_kept_for_later_tracks();
    void undecodable_file_gives_error_and_keeps_stream();
    void without_device_playing_reports_error();
    void sound_effects_decode();
    void chapter_spoken_and_decoded_again();
    void chapter_files_follow_canonical_order();

private:
    test::TempAppDir dir;
};

void TestAudio::mixer_opens_with_first_user_and_closes_with_last()
{
    AudioMixer &mixer = audio_mixer();
    QVERIFY(mixer.acquire());
    QVERIFY(mixer.acquire());
    write_bytes(dir.file(u"long.mp3"_s), encode_mp3(tone(5.0), 22050));
    QCOMPARE(mixer.play_file(dir.file(u"long.mp3"_s)), QString());
    // One user leaving (a player window closing) must not cut off the other.
    mixer.release();
    QVERIFY(mixer.is_open());
    QVERIFY(mixer.is_playing());
    mixer.release();
    QVERIFY(!mixer.is_open());
    QVERIFY(!mixer.is_playing());
    mixer.release(); // one release too many is harmless
    QCOMPARE(mixer.user_count(), 0);
}

void TestAudio::play_pause_resume_and_stop()
{
    AudioMixer &mixer = audio_mixer();
    QVERIFY(mixer.acquire());
    write_bytes(dir.file(u"short.mp3"_s), encode_mp3(tone(0.6), 22050));
    QCOMPARE(mixer.play_file(dir.file(u"short.mp3"_s)), QString());
    QVERIFY(mixer.is_playing());
    mixer.pause();
    // Paused longer than the track lasts: still counts as playing, so it is not "finished".
    QTest::qWait(1000);
    QVERIFY(mixer.is_playing());
    mixer.resume();
    // A busy machine may be slow to feed the dummy audio device; the track still ends.
    QTRY_VERIFY_WITH_TIMEOUT(!mixer.is_playing(), 10000);
    QCOMPARE(mixer.play_file(dir.file(u"short.mp3"_s)), QString());
    mixer.halt();
    QVERIFY(!mixer.is_playing());
    mixer.release();
}

void TestAudio::track_runs_out_on_its_own()
{
    AudioMixer &mixer = audio_mixer();
    QVERIFY(mixer.acquire());
    write_bytes(dir.file(u"short.mp3"_s), encode_mp3(tone(0.4), 22050));
    QCOMPARE(mixer.play_file(dir.file(u"short.mp3"_s)), QString());
    // Played once, not looped.
    QTRY_VERIFY_WITH_TIMEOUT(!mixer.is_playing(), 10000);
    QTest::qWait(300);
    QVERIFY(!mixer.is_playing());
    mixer.release();
}

void TestAudio::volume_is_scaled_and_kept_for_later_tracks()
{
    AudioMixer &mixer = audio_mixer();
    mixer.set_volume(0.35); // before the device opens
    QVERIFY(mixer.acquire());
    QCOMPARE(mixer.volume(), 45); // 0.35 of 128, rounded
    write_bytes(dir.file(u"a.mp3"_s), encode_mp3(tone(1.0), 22050));
    QCOMPARE(mixer.play_file(dir.file(u"a.mp3"_s)), QString());
    QCOMPARE(Mix_VolumeMusic(-1), 45);
    mixer.set_volume(1.0);
    QCOMPARE(mixer.play_file(dir.file(u"a.mp3"_s)), QString());
    QCOMPARE(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
    mixer.set_volume(0.0);
    QCOMPARE(Mix_VolumeMusic(-1), 0);
    mixer.set_volume(1.0);
    mixer.halt();
    mixer.release();
}

void TestAudio::undecodable_file_gives_error_and_keeps_stream()
{
    AudioMixer &mixer = audio_mixer();
    QVERIFY(mixer.acquire());
    write_bytes(dir.file(u"long.mp3"_s), encode_mp3(tone(5.0), 22050));
    write_bytes(dir.file(u"garbage.mp3"_s), QByteArray("this is not audio at all\n").repeated(40));
    QCOMPARE(mixer.play_file(dir.file(u"long.mp3"_s)), QString());
    const QString error = mixer.play_file(dir.file(u"garbage.mp3"_s));
    QVERIFY2(!error.isEmpty(), "a file that is not audio must be refused");
    QVERIFY(mixer.is_playing()); // the track already playing goes on
    QVERIFY(!mixer.play_file(dir.file(u"missing.mp3"_s)).isEmpty());
    mixer.halt();
    mixer.release();
}

void TestAudio::without_device_playing_reports_error()
{
    AudioMixer &mixer = audio_mixer();
    QVERIFY(!mixer.is_open());
    write_bytes(dir.file(u"a.mp3"_s), encode_mp3(tone(0.3), 22050));
    QVERIFY(!mixer.play_file(dir.file(u"a.mp3"_s)).isEmpty());
    mixer.pause(); // all harmless without a device
    mixer.resume();
    mixer.halt();
    QVERIFY(!mixer.is_playing());
}

void TestAudio::sound_effects_decode()
{
    QVERIFY(audio_mixer().acquire());
    const std::vector<SoundEffect> effects = quiz_sound_effects();
    QCOMPARE(effects.size(), std::size_t(4));
    for (const SoundEffect &effect : effects) {
        const QString path = dir.file(effect.file_name);
        write_bytes(path, encode_mp3(effect.samples, SOUND_EFFECT_RATE, 64));
        const double expected = double(effect.samples.size()) / SOUND_EFFECT_RATE;
        QVERIFY2(expected > 0.3 && expected < 3.0, qPrintable(effect.file_name));
        const double decoded = decoded_seconds(path);
        // The encoder's delay and the last frame's padding add a few frames.
        QVERIFY2(std::abs(decoded - expected) < 0.15,
                 qPrintable(effect.file_name + u" "_s + QString::number(decoded) + u" "_s +
                            QString::number(expected)));
        const auto peak =
            std::max_element(effect.samples.begin(), effect.samples.end(),
                             [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); });
        QVERIFY(std::abs(*peak) > 10000 && std::abs(*peak) < 32000); // audible, not clipped
    }
    audio_mixer().release();
}

void TestAudio::chapter_spoken_and_decoded_again()
{
    VerseList verses = {
        {u"Jude"_s, 1, 1, u"Jude, the servant of Jesus Christ, and brother of James."_s},
        {u"Jude"_s, 1, 2, u"Mercy unto you, and peace, and love, be multiplied."_s},
    };
    const std::vector<ChapterText> chapters = chapters_to_read(verses, {u"Jude"_s});
    QCOMPARE(chapters.size(), std::size_t(1));
    QVERIFY(chapters[0].text.startsWith(u"Jude, chapter 1.\n"_s));

    QStringList lines;
    const QString folder = dir.file(u"MP3_01_WEB"_s);
    const AudioBibleResult result =
        write_audio_bible(chapters, folder, false, [&](const QString &line) { lines << line; });
    QCOMPARE(result.errors, QStringList());
    QCOMPARE(result.written, 1);
    QCOMPARE(lines, QStringList{u"audio 1/1: Jude 1"_s});
    // About 27 words at 160 a minute: some ten seconds of speech.
    QVERIFY2(result.audio_seconds > 6 && result.audio_seconds < 20,
             qPrintable(QString::number(result.audio_seconds)));

    QVERIFY(audio_mixer().acquire());
    const double decoded = decoded_seconds(QDir(folder).filePath(u"65_Jude_001.mp3"_s));
    QVERIFY2(std::abs(decoded - result.audio_seconds) < 0.15, qPrintable(QString::number(decoded)));
    audio_mixer().release();

    // A second run keeps what is there.
    const AudioBibleResult again = write_audio_bible(chapters, folder, false, {});
    QCOMPARE(again.written, 0);
    QCOMPARE(again.skipped, 1);
}

void TestAudio::chapter_files_follow_canonical_order()
{
    VerseList verses = {
        {u"John"_s, 10, 1, u"a"_s},    {u"Psalms"_s, 9, 1, u"b"_s},
        {u"Psalms"_s, 119, 1, u"c"_s}, {u"Song of Solomon"_s, 2, 1, u"d"_s},
        {u"1 John"_s, 1, 1, u"e"_s},   {u"Psalms"_s, 9, 2, u"f"_s},
    };
    QStringList unknown;
    const std::vector<ChapterText> chapters = chapters_to_read(
        verses, {u"1 John"_s, u"John"_s, u"Psalms"_s, u"Song of Solomon"_s, u"Psalm"_s, u"Jude"_s},
        &unknown);
    QStringList names;
    for (const ChapterText &c : chapters)
        names << chapter_file_name(c.book_number, c.book_name, c.chapter);
    const QStringList expected = {u"19_Psalms_009.mp3"_s, u"19_Psalms_119.mp3"_s,
                                  u"22_Song_of_Solomon_002.mp3"_s, u"43_John_010.mp3"_s,
                                  u"62_1_John_001.mp3"_s};
    QCOMPARE(names, expected);
    QStringList sorted = names;
    sorted.sort();
    QCOMPARE(sorted, expected); // sorting by name keeps the canonical order
    QCOMPARE(chapters[0].text, u"Psalms, chapter 9.\nb\nf\n"_s);
    QCOMPARE(unknown, (QStringList{u"Psalm"_s, u"Jude"_s}));
}

QTEST_GUILESS_MAIN(TestAudio)
#include "test_audio.moc"
