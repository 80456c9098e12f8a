/*
 * Drives the read-aloud controller, its worker and the blocking call through scripted engines, so
 * that outcomes which depend on thread timing can be checked exactly. A test scripts the recorder
 * by text or engine number, starts a reading, and then waits on the recorder for what happens in
 * the worker or on the event loop for what is posted back. Only after such a wait does it compare
 * the recorder's snapshot with the signals the spies collected. Scripting has to come before the
 * start, because a worker may reach its engine at once.
 */
#include "common/speech/read_aloud.h"
#include "recording_speech_engine.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <mutex>

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace {

// An upper bound only: the waits return as soon as their condition holds, so the full minute is
// spent only when a test is about to fail.
constexpr int wait_limit_ms = 60000;

const QString reading_reply = QStringLiteral("Reading passage aloud.");
const QString john_3_16 = QStringLiteral("For God so loved the world.");
const QString genesis_1_1 =
    QStringLiteral("In the beginning God created the heaven and the earth.");

// The verse lookup handed to the controller. Any other reference, such as "Jude 9:9" in the rows
// below, yields nullopt and so plays the part of a verse that does not exist.
std::optional<QString> verse_text(const QString &reference)
{
    if (reference == u"John 3:16")
        return john_3_16;
    if (reference == u"Genesis 1:1")
        return genesis_1_1;
    return std::nullopt;
}

// A controller over recording engines, with spies on everything it tells the window.
struct Reader
{
    // Must stay the first member: members are destroyed in reverse order, so the recorder outlives
    // the controller and the factory copy it holds.
    SpeechRecorder recorder;
    std::unique_ptr<ReadAloud> read_aloud = std::make_unique<ReadAloud>(recorder.factory());
    // The spies connect while the fixture is being built, after the controller exists and before
    // any reading can start, so no signal is missed. What they recorded stays readable after the
    // controller is reset.
    QSignalSpy warnings{read_aloud.get(), &ReadAloud::warning_requested};
    QSignalSpy flag_changes{read_aloud.get(), &ReadAloud::tts_active_changed};
    QSignalSpy finished{read_aloud.get(), &ReadAloud::worker_finished};

    // The flag values in the order they were signalled; one undisturbed reading gives {true,
    // false}.
    QList<bool> flags() const
    {
        QList<bool> result;
        for (const QList<QVariant> &arguments : flag_changes)
            result.append(arguments.at(0).toBool());
        return result;
    }

    // Title and text joined by a bar, so one comparison covers both, as in "No Passage|No passage
    // text found to read aloud.".
    QStringList warning_texts() const
    {
        QStringList result;
        for (const QList<QVariant> &arguments : warnings)
            result.append(arguments.at(0).toString() + u'|' + arguments.at(1).toString());
        return result;
    }

    // The posted ends of `count` workers have arrived on this thread.
    bool wait_finished(int count)
    {
        // Runs the event loop while waiting, without which the posted ends would never be
        // delivered. The count covers the whole life of the fixture: a test's second reading waits
        // for 2, not for 1 again.
        return QTest::qWaitFor([&] { return finished.count() >= count; }, wait_limit_ms);
    }
};

} // namespace

// Every test builds its own recorder, so engine numbers, run counts and scripted failures start
// afresh in each test and each data row.
class TestReadAloud : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void what_is_read_data();
    void what_is_read();
    void flag_shows_only_while_reading();
    void new_reading_stops_previous_and_follows();
    void stop_before_engine_use_is_quiet_data();
    void stop_before_engine_use_is_quiet();
    void replaced_reading_end_keeps_successor_flag();
    void failures_warn_and_free_the_reader_data();
    void failures_warn_and_free_the_reader();
    void closing_stops_reading_and_joins();
    void closing_leaves_stuck_engine_behind();
    void a_kept_engine_serves_until_stopped();
    void speak_and_wait_data();
    void speak_and_wait();
};

void TestReadAloud::what_is_read_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QStringList>("refs");
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("spoken"); // empty: no reading starts
    QTest::addColumn<QString>("warning");

    const QString whole_view = QStringLiteral("Old Testament\nGenesis");
    // U+2029 separates paragraphs and U+2028 lines. Each inner one becomes a space and the
    // trailing one vanishes; the reference passed alongside is ignored because a selection wins.
    QTest::newRow("selection: breaks become spaces, references kept")
        << u"John 3:16\u2029For God so loved\u2028the world.\u2029"_s
        << QStringList{u"Genesis 1:1"_s} << whole_view << reading_reply
        << u"John 3:16 For God so loved the world."_s << QString();
    // A selection that is present but blank ends the matter: it gets its own reply, with no
    // warning and no engine, although both a valid reference and a view are on offer.
    QTest::newRow("selection of breaks only answers itself, no fallback")
        << u"\u2029 \u2028"_s << QStringList{u"Genesis 1:1"_s} << whole_view
        << u"No text available to read."_s << QString() << QString();
    QTest::newRow("last right click: reference, point, text; unknown skipped")
        << QString() << QStringList{u"John 3:16"_s, u"Jude 9:9"_s, u"Genesis 1:1"_s} << whole_view
        << reading_reply << u"John 3:16. "_s + john_3_16 + u" Genesis 1:1. "_s + genesis_1_1
        << QString();
    // The outer white space of the view is trimmed while its inner line break stays, which leaves
    // exactly the text of whole_view.
    QTest::newRow("references without verses fall back on the view")
        << QString() << QStringList{u"Jude 9:9"_s} << u"\n  Old Testament\nGenesis \n"_s
        << reading_reply << whole_view << QString();
    QTest::newRow("no menu opened yet: the whole view")
        << QString() << QStringList() << whole_view << reading_reply << whole_view << QString();
    QTest::newRow("nothing to read: No Passage")
        << QString() << QStringList() << u" \n "_s << u"No passage text found to read aloud."_s
        << QString() << u"No Passage|No passage text found to read aloud."_s;
}

void TestReadAloud::what_is_read()
{
    QFETCH(QString, selected);
    QFETCH(QStringList, refs);
    QFETCH(QString, view);
    QFETCH(QString, reply);
    QFETCH(QString, spoken);
    QFETCH(QString, warning);

    Reader reader;
    // Nothing runs the event loop between this call and the next check, so a "No Passage" warning
    // has to be emitted during the call itself.
    QCOMPARE(reader.read_aloud->read_selection_aloud(selected, refs, view, verse_text), reply);
    QCOMPARE(reader.warning_texts(), warning.isEmpty() ? QStringList() : QStringList{warning});

    if (spoken.isEmpty()) {
        QCOMPARE(reader.flags(), QList<bool>());
        QCOMPARE(reader.recorder.record().created, 0);
        return;
    }
    QVERIFY(reader.wait_finished(1));
    QCOMPARE(reader.recorder.record().spoken, QStringList{spoken});
    QCOMPARE(reader.flags(), (QList<bool>{true, false}));
}

void TestReadAloud::flag_shows_only_while_reading()
{
    Reader reader;
    reader.recorder.set_speech(u"long"_s, Speech::UntilStopped);
    QVERIFY(!reader.read_aloud->tts_active());

    QCOMPARE(reader.read_aloud->start_tts(u"Amen."_s), reading_reply);
    // Holds even for an instant engine: its end is posted to this thread and cannot arrive before
    // the event loop runs in wait_finished().
    QVERIFY(reader.read_aloud->tts_active());
    QVERIFY(reader.wait_finished(1));
    QVERIFY(!reader.read_aloud->tts_active());

    reader.read_aloud->start_tts(u"long"_s);
    // Runs are counted over the recorder's life: "Amen." was the first, so "long" is the second.
    QVERIFY(reader.recorder.wait_until_speaking(2));
    QVERIFY(reader.read_aloud->tts_active());
    reader.read_aloud->stop_audio_reader();
    // The flag drops within the stop call, before the worker's end has been delivered.
    QVERIFY(!reader.read_aloud->tts_active());
    QVERIFY(reader.wait_finished(2));

    const SpeechRecorder::Record record = reader.recorder.record();
    QCOMPARE(record.spoken, QStringList{u"Amen."_s});
    QCOMPARE(record.interrupted, QStringList{u"long"_s});
    QCOMPARE(reader.flags(), (QList<bool>{true, false, true, false}));
    QCOMPARE(reader.warning_texts(), QStringList());
}

void TestReadAloud::new_reading_stops_previous_and_follows()
{
    Reader reader;
    reader.recorder.set_speech(u"first"_s, Speech::UntilStopped);
    reader.recorder.set_speech(u"second"_s, Speech::UntilStopped);

    reader.read_aloud->start_tts(u"first"_s);
    QVERIFY(reader.recorder.wait_until_speaking(1));
    // The second may or may not reach the synthesiser before the third replaces it.
    reader.read_aloud->start_tts(u"second"_s);
    reader.read_aloud->start_tts(u"third"_s);
    // Three ends are expected whichever way the race goes: a reading replaced before it reached an
    // engine still reports that its worker finished.
    QVERIFY(reader.wait_finished(3));

    const SpeechRecorder::Record record = reader.recorder.record();
    // Only the ends of the lists are fixed. "second" may also appear in either list, or in
    // neither, depending on how far its worker got.
    QCOMPARE(record.interrupted.first(), u"first"_s);
    QCOMPARE(record.spoken, QStringList{u"third"_s});
    QCOMPARE(record.said.last(), u"third"_s);
    // Together these two maxima show that readings never overlap: the next engine is not even
    // created until the previous one is gone.
    QCOMPARE(record.max_speaking, 1);
    QCOMPARE(record.max_alive, 1);
    // Each start clears and sets the flag; the ends of the replaced readings change nothing.
    QCOMPARE(reader.flags(), (QList<bool>{true, false, true, false, true, false}));
    QCOMPARE(reader.warning_texts(), QStringList());
}

void TestReadAloud::stop_before_engine_use_is_quiet_data()
{
    QTest::addColumn<HoldPoint>("hold");
    QTest::addColumn<Speech>("speech");
    QTest::newRow("stop while the engine is being created")
        << HoldPoint::AfterCreation << Speech::Instant;
    QTest::newRow("stop after the engine exists, before it speaks")
        << HoldPoint::BeforeSaying << Speech::Instant;
    // This engine reports its failure even when stopped, so the controller must drop an error that
    // belongs to a reading the user has already ended.
    QTest::newRow("engine that reports an error once stopped")
        << HoldPoint::BeforeSaying << Speech::Fails;
}

void TestReadAloud::stop_before_engine_use_is_quiet()
{
    QFETCH(HoldPoint, hold);
    QFETCH(Speech, speech);

    Reader reader;
    reader.recorder.set_speech(u"text"_s, speech);
    reader.recorder.hold(1, hold);
    reader.read_aloud->start_tts(u"text"_s);
    // Pins the order: the worker is known to be at the hold point when the stop arrives, and it
    // moves on only after the stop has returned.
    QVERIFY(reader.recorder.wait_until_held());
    reader.read_aloud->stop_audio_reader();
    reader.recorder.release();
    QVERIFY(reader.wait_finished(1));

    const SpeechRecorder::Record record = reader.recorder.record();
    // In the Instant rows a lost stop would show up here, since the engine would speak the text as
    // soon as it was released.
    QCOMPARE(record.spoken, QStringList());
    QCOMPARE(record.alive, 0);
    QCOMPARE(reader.warning_texts(), QStringList());
    QCOMPARE(reader.flags(), (QList<bool>{true, false}));
}

void TestReadAloud::replaced_reading_end_keeps_successor_flag()
{
    Reader reader;
    reader.recorder.set_speech(u"first"_s, Speech::UntilStopped);
    reader.recorder.hold(2, HoldPoint::AfterCreation);

    reader.read_aloud->start_tts(u"first"_s);
    QVERIFY(reader.recorder.wait_until_speaking(1));
    // Starting the second reading stops the first, whose end is then delivered while the second is
    // held and its flag is up.
    reader.read_aloud->start_tts(u"second"_s);
    // The second worker cannot end while held, so this end is the first reading's.
    QVERIFY(reader.wait_finished(1));
    QVERIFY(reader.read_aloud->tts_active());

    reader.recorder.release();
    QVERIFY(reader.wait_finished(2));
    QVERIFY(!reader.read_aloud->tts_active());
    // Four changes: start, replacement (false, then true), and the second reading's end. Had the
    // first one's late end touched the flag, it would have dropped early.
    QCOMPARE(reader.flags(), (QList<bool>{true, false, true, false}));
    QCOMPARE(reader.recorder.record().spoken, QStringList{u"second"_s});
}

void TestReadAloud::failures_warn_and_free_the_reader_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("error");
    QTest::newRow("synthesiser cannot be created") << u"create"_s << u"no voices installed"_s;
    QTest::newRow("synthesiser fails while speaking") << u"speak"_s << u"audio device lost"_s;
    QTest::newRow("factory throws") << u"throw"_s << u"out of handles"_s;
}

void TestReadAloud::failures_warn_and_free_the_reader()
{
    QFETCH(QString, failure);
    QFETCH(QString, error);

    Reader reader;
    if (failure == u"create")
        reader.recorder.fail_creation(error);
    else if (failure == u"throw")
        reader.recorder.throw_on_creation(error);
    // Set for every row, but it matters only for "speak": in the other two rows creation fails
    // first and no text is ever run.
    reader.recorder.set_speak_error(error);
    reader.recorder.set_speech(u"Amen."_s, Speech::Fails);

    reader.read_aloud->start_tts(u"Amen."_s);
    QVERIFY(reader.wait_finished(1));
    const QString warning = u"TTS Error|Text-to-speech engine error: "_s + error;
    QCOMPARE(reader.warning_texts(), QStringList{warning});
    QCOMPARE(reader.flags(), (QList<bool>{true, false}));

    // The failed worker let go of the lock: the next reading gets through.
    reader.read_aloud->start_tts(u"Amen."_s);
    // The scripted failure persists, so a second identical warning is the proof that the second
    // reading reached the engine step.
    QVERIFY(reader.wait_finished(2));
    QCOMPARE(reader.warning_texts(), (QStringList{warning, warning}));
}

void TestReadAloud::closing_stops_reading_and_joins()
{
    Reader reader;
    reader.recorder.set_speech(u"long"_s, Speech::UntilStopped);
    reader.read_aloud->start_tts(u"long"_s);
    QVERIFY(reader.recorder.wait_until_speaking(1));

    reader.read_aloud.reset();

    // Read without any wait, so destroying the controller must itself have stopped the engine and
    // waited for its worker to finish.
    const SpeechRecorder::Record record = reader.recorder.record();
    QCOMPARE(record.interrupted, QStringList{u"long"_s});
    QCOMPARE(record.alive, 0);
    QVERIFY(reader.recorder.wait_until_factories_released());
    QCOMPARE(reader.warning_texts(), QStringList());
}

void TestReadAloud::closing_leaves_stuck_engine_behind()
{
    Reader reader;
    reader.recorder.set_speech(u"stuck"_s, Speech::Stuck);
    reader.read_aloud->start_tts(u"stuck"_s);
    QVERIFY(reader.recorder.wait_until_speaking(1));

    // With no time allowed and an engine that ignores stop(), shutdown reports that the worker is
    // still running. The reset that follows must return all the same.
    QVERIFY(!reader.read_aloud->shutdown(0ms));
    reader.read_aloud.reset();

    // The thread left behind ends on its own without the controller it came from.
    reader.recorder.release();
    // Also keeps the recorder alive long enough: the thread left behind still holds a factory that
    // refers to it.
    QVERIFY(reader.recorder.wait_until_factories_released());
    QCOMPARE(reader.recorder.record().alive, 0);
}

// The tool windows keep one engine between readings; one that was stopped answers every later
// run at once, so it must not be the one that reads the next text.
void TestReadAloud::a_kept_engine_serves_until_stopped()
{
    SpeechRecorder recorder;
    recorder.set_speech(u"long"_s, Speech::UntilStopped);
    std::mutex mutex;
    QList<SpeechOutcome> outcomes;
    // The lock lets the callback run on a different thread from the one polling the list.
    const auto done = [&](const SpeechOutcome &outcome) {
        const std::lock_guard guard(mutex);
        outcomes.append(outcome);
    };
    const auto ended = [&](qsizetype count) {
        return QTest::qWaitFor(
            [&] {
                const std::lock_guard guard(mutex);
                return outcomes.size() >= count;
            },
            wait_limit_ms);
    };

    // Declared after everything the callback and the factory refer to, so it is destroyed before
    // them. The flag makes it keep its engine, which is why two readings below create only one.
    SpeechWorker worker(recorder.factory(), true);
    worker.speak(u"one"_s, done);
    QVERIFY(ended(1));
    worker.speak(u"two"_s, done);
    QVERIFY(ended(2));
    QCOMPARE(recorder.record().created, 1);

    const quint64 stopped = worker.speak(u"long"_s, done);
    QVERIFY(recorder.wait_until_speaking(3));
    worker.stop();
    QVERIFY(ended(3));
    worker.speak(u"three"_s, done);
    QVERIFY(ended(4));

    const SpeechRecorder::Record record = recorder.record();
    QCOMPARE(record.spoken, (QStringList{u"one"_s, u"two"_s, u"three"_s}));
    QCOMPARE(record.interrupted, QStringList{u"long"_s});
    // "one", "two" and "long" share the first engine; the stop retires it, and "three" gets a
    // second.
    QCOMPARE(record.created, 2);
    QCOMPARE(record.max_alive, 1);
    // speak() returns the number of its reading, which ties the stopped outcome to "long" and not
    // to a neighbour.
    QCOMPARE(outcomes[2].generation, stopped);
    QVERIFY(outcomes[2].stopped);
    QVERIFY(outcomes[0].spoken() && outcomes[1].spoken() && outcomes[3].spoken());

    QVERIFY(worker.shutdown());
    QCOMPARE(recorder.record().alive, 0);
}

void TestReadAloud::speak_and_wait_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("spoken");
    QTest::addColumn<QString>("error");
    QTest::newRow("spoken before it returns") << QString() << true << QString();
    QTest::newRow("synthesiser cannot be created") << u"create"_s << false << u"no voices"_s;
    QTest::newRow("synthesiser fails while speaking") << u"speak"_s << false << u"no audio"_s;
}

void TestReadAloud::speak_and_wait()
{
    QFETCH(QString, failure);
    QFETCH(bool, spoken);
    QFETCH(QString, error);

    SpeechRecorder recorder;
    if (failure == u"create")
        recorder.fail_creation(error);
    if (failure == u"speak") {
        recorder.set_speak_error(error);
        recorder.set_speech(u"Amen."_s, Speech::Fails);
    }

    QString reported;
    // Qualified because the test function of the same name would otherwise hide the free function.
    QCOMPARE(orvane::speak_and_wait(recorder.factory(), u"Amen."_s, &reported), spoken);
    QCOMPARE(reported, error);
    QCOMPARE(recorder.record().spoken, spoken ? QStringList{u"Amen."_s} : QStringList());
    // No wait precedes this, so the engine must be gone by the time the call returns, on failure
    // as well as on success.
    QCOMPARE(recorder.record().alive, 0);
}

// Creates a QCoreApplication without a GUI, which provides the event loop that delivers the
// workers' posted ends.
QTEST_GUILESS_MAIN(TestReadAloud)
#include "test_read_aloud.moc"
