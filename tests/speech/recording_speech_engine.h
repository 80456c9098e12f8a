#pragma once

#include "common/speech/speech_engine.h"

#include <QHash>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

namespace orvane::test {

// How a recording engine's run goes for a given text.
enum class Speech {
    Instant,      // spoken at once
    UntilStopped, // lasts until stop()
    Stuck,        // ignores stop() and lasts until SpeechRecorder::release()
    Fails,        // fails with the recorder's speak_error, even when stopped
};

// Where a worker is held until SpeechRecorder::release().
enum class HoldPoint {
    AfterCreation, // the engine exists but the factory has not returned it yet
    BeforeSaying,  // the engine has been handed to the caller, which is queueing the text
};

// Engines that record what they are asked to do, for tests of the read-aloud controller. All
// engines of one recorder share its state; every member is thread-safe. The waits return false
// instead of hanging when what they wait for never happens.
class SpeechRecorder
{
public:
    struct Record
    {
        QStringList said;        // texts queued, in order
        QStringList spoken;      // texts whose run ended without a stop
        QStringList interrupted; // texts whose run was ended by a stop (also before it began)
        int created = 0;
        int alive = 0;
        int max_alive = 0;
        int runs_started = 0;
        int speaking = 0;
        int max_speaking = 0;
    };

    // A factory whose engines report here. The recorder must outlive every copy of it.
    SpeechEngineFactory factory();

    void set_speech(const QString &text, Speech speech); // default: Instant
    void fail_creation(const QString &error);            // every later creation fails
    void throw_on_creation(const QString &what);         // every later creation throws
    void set_speak_error(const QString &error);
    // Holds the worker of the `engine_number`-th engine (counted from 1) at `point`.
    void hold(int engine_number, HoldPoint point);
    void release();

    Record record() const;

    bool wait_until_held();
    bool wait_until_speaking(int runs_started);
    bool wait_until_alive(int alive);
    // Every copy of factory() has been destroyed: the controller and all its workers are gone.
    bool wait_until_factories_released();

private:
    class Engine;
    friend class Engine;

    bool wait(const std::function<bool()> &done);
    // Blocks the calling worker, with `lock` on `mutex`, until release().
    void hold_here(std::unique_lock<std::mutex> &lock);

    mutable std::mutex mutex;
    std::condition_variable changed;
    Record state;
    QHash<QString, Speech> speech_by_text;
    std::optional<QString> creation_error;
    std::optional<QString> creation_throw;
    QString speak_error = QStringLiteral("recorded failure");
    int hold_engine = 0;
    HoldPoint hold_point = HoldPoint::AfterCreation;
    bool held = false;
    bool released = false;
    int factories = 0;
};

} // namespace orvane::test
