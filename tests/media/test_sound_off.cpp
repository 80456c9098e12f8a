// Every window that plays sound on a machine whose sound device cannot be opened: it opens all
// the same, silent, with one line saying so and why, and the mixer's complaints go to the
// standard error, never to the standard output.

#include "common/console.h"
#include "media/core/audio_mixer.h"
#include "media/widgets/bible_media_player.h"
#include "media/widgets/quiz_app.h"

#include "output_capture.h"
#include "quiz_xml_fixture.h"
#include "tool_window_fixture.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

class TestSoundOff : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A driver SDL does not know fails at once, as a machine without a sound device does.
    void initTestCase() { qputenv("SDL_AUDIODRIVER", "no_such_sound_driver"); }

    void window_opens_silent_and_says_why_data();
    void window_opens_silent_and_says_why();
    void mixer_failure_stays_off_the_standard_output();
};

void TestSoundOff::window_opens_silent_and_says_why_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("button");        // pressed to make the window try a sound
    QTest::addColumn<QString>("status");        // a label that must then read as below
    QTest::addColumn<QString>("status_starts"); // empty: no check
    QTest::newRow("quiz") << u"QuizApp"_s << u"send_button"_s << u"result_label"_s
                          << u"Incorrect. The correct answer is "_s;
    QTest::newRow("MP3 player") << u"BibleMediaPlayer"_s << u"play_button"_s << u"status_label"_s
                                << u"❌ Error playing: "_s;
}

void TestSoundOff::window_opens_silent_and_says_why()
{
    QFETCH(QString, tool);
    QFETCH(QString, button);
    QFETCH(QString, status);
    QFETCH(QString, status_starts);

    ToolWindowFixture fx;
    fx.dir.write(u"quiz.xml"_s, question_xml(3));
    QVERIFY(QDir().mkpath(fx.dir.file(u"MP3_01_WEB"_s)));
    fx.dir.write(u"MP3_01_WEB/01_Genesis_001.mp3"_s, "never decoded");
    QStringList console;
    QWidget *window = nullptr;
    {
        const ConsoleSinkScope sink([&console](const QString &line) { console << line; });
        window = fx.open(tool);
    }
    QVERIFY2(window, "the window did not open");
    QVERIFY(window->isVisible());
    QVERIFY(fx.dialogs.messages.isEmpty()); // no box: the window itself says it
    QVERIFY(!audio_mixer().is_open());

    // One line, naming the reason SDL gave.
    const QList<QLabel *> lines = window->findChildren<QLabel *>(u"sound_off_label"_s);
    QCOMPARE(lines.size(), 1);
    QVERIFY(!audio_mixer().error().isEmpty());
    QCOMPARE(lines.first()->text().section(u"Sound is off"_s, 1),
             u": the sound device could not be opened (%1)."_s.arg(audio_mixer().error()));
    QVERIFY(lines.first()->isVisible());
    QVERIFY2(console.size() == 2 && console.at(0).startsWith(u"Error initializing mixer: "_s) &&
                 console.at(1).startsWith(u"Failed to initialize mixer: "_s),
             qPrintable(console.join(u" | "_s)));

    // And it goes on working without sound.
    window->findChild<QPushButton *>(button)->click();
    QVERIFY2(window->findChild<QLabel *>(status)->text().startsWith(status_starts),
             qPrintable(window->findChild<QLabel *>(status)->text()));
}

void TestSoundOff::mixer_failure_stays_off_the_standard_output()
{
    OutputCapture out(STDOUT_FILENO);
    OutputCapture err(STDERR_FILENO);
    const bool opened = audio_mixer().acquire();
    const QByteArray written_out = out.finish();
    const QByteArray written_err = err.finish();
    QVERIFY(!opened);
    QCOMPARE(written_out, QByteArray());
    QVERIFY2(written_err.startsWith("Error initializing mixer: ") &&
                 written_err.contains("\nFailed to initialize mixer: ") &&
                 written_err.endsWith('\n') && written_err.count('\n') == 2,
             written_err.constData());
}

QTEST_MAIN(TestSoundOff)
#include "test_sound_off.moc"
