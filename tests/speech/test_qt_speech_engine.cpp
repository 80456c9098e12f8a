#include "common/speech/qt_speech_engine.h"
#include "common/speech/read_aloud.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTextToSpeech>

#include <condition_variable>
#include <mutex>
#include <thread>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

// The real synthesiser, through whichever Qt back end the machine has. Without a sound device a
// back end may start and then fail to play; that failure must come back as an error, never as a
// hang or as success.
class TestQtSpeechEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void reads_through_the_controller();
    void speaks_synchronously();
    void stop_from_another_thread_ends_the_run();
};

void TestQtSpeechEngine::initTestCase()
{
    if (QTextToSpeech::availableEngines().isEmpty())
        QSKIP("No Qt text-to-speech back end is installed (flite or speech-dispatcher plugin).");
}

void TestQtSpeechEngine::init()
{
    // An engine used from the wrong thread makes Qt say so; that is a failure here.
    QTest::failOnWarning(QRegularExpression(u"(different|another) thread"_s));
}

void TestQtSpeechEngine::reads_through_the_controller()
{
    ReadAloud read_aloud(qt_speech_engine_factory());
    QSignalSpy warnings(&read_aloud, &ReadAloud::warning_requested);
    QSignalSpy finished(&read_aloud, &ReadAloud::worker_finished);

    QCOMPARE(read_aloud.start_tts(u"Amen."_s), u"Reading passage aloud."_s);
    QVERIFY(QTest::qWaitFor([&] { return finished.count() == 1; }, 120000));
    QVERIFY(!read_aloud.tts_active());

    if (warnings.isEmpty()) {
        qInfo("The back end spoke the text.");
        return;
    }
    QCOMPARE(warnings.count(), 1);
    QCOMPARE(warnings.at(0).at(0).toString(), u"TTS Error"_s);
    const QString text = warnings.at(0).at(1).toString();
    const QString prefix = u"Text-to-speech engine error: "_s;
    QVERIFY2(text.startsWith(prefix) && text.size() > prefix.size(), qPrintable(text));
    qInfo("The back end reported: %s", qPrintable(text));
}

// The tool windows' way: the calling thread is held, delivering no events, until the end.
void TestQtSpeechEngine::speaks_synchronously()
{
    QString error;
    const bool spoken = speak_and_wait(qt_speech_engine_factory(), u"Amen."_s, &error);
    QVERIFY2(spoken || !error.isEmpty(), "a failed reading must say why");
    QVERIFY2(!spoken || error.isEmpty(), qPrintable(error));
}

void TestQtSpeechEngine::stop_from_another_thread_ends_the_run()
{
    std::mutex mutex;
    std::condition_variable changed;
    SpeechEngine *running = nullptr;
    bool stop_sent = false;
    QString creation_error;
    bool stopped_early_returned = false;
    bool run_returned = false;
    bool run_ok = false;
    QString run_error;

    std::thread worker([&] {
        std::unique_ptr<QtSpeechEngine> early = QtSpeechEngine::create(&creation_error);
        std::unique_ptr<QtSpeechEngine> engine = QtSpeechEngine::create(&creation_error);
        if (!early || !engine) {
            const std::lock_guard guard(mutex);
            run_returned = true;
            changed.notify_all();
            return;
        }
        // Stopped before its run: the run must return at once.
        early->stop();
        early->say(u"This must not be heard."_s);
        QString ignored;
        stopped_early_returned = early->run_and_wait(&ignored);

        engine->say(u"In the beginning God created the heaven and the earth."_s);
        {
            const std::lock_guard guard(mutex);
            running = engine.get();
            changed.notify_all();
        }
        QString error;
        const bool ok = engine->run_and_wait(&error);
        // The other thread may still be inside stop(); the engine must outlive that.
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return stop_sent; });
        run_returned = true;
        run_ok = ok;
        run_error = error;
    });

    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return running || run_returned; });
        if (running) {
            running->stop();
            stop_sent = true;
            changed.notify_all();
        }
    }
    worker.join();

    if (!creation_error.isEmpty())
        QSKIP(qPrintable(u"No back end starts on this machine: "_s + creation_error));
    QVERIFY(stopped_early_returned);
    QVERIFY(run_returned);
    QVERIFY2(run_ok || !run_error.isEmpty(), "a failed run must say why");
}

QTEST_GUILESS_MAIN(TestQtSpeechEngine)
#include "test_qt_speech_engine.moc"
