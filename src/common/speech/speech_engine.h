#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace orvane {

// One use of the speech synthesiser: queue texts, speak them, possibly be stopped midway. An
// engine is created, used and destroyed on one thread (its "engine thread"); only stop() may be
// called from elsewhere.
class SpeechEngine
{
public:
    virtual ~SpeechEngine() = default;

    // Queues a text to be spoken by the next run_and_wait(). Engine thread only.
    virtual void say(const QString &text) = 0;

    // Speaks everything queued and returns when it has been spoken or the engine was stopped.
    // True when spoken or stopped; false with the synthesiser's own error text in `error`.
    // Engine thread only.
    virtual bool run_and_wait(QString *error) = 0;

    // Ends a run early. Safe from any thread, before, during or after run_and_wait() (a run that
    // starts after a stop returns at once), and more than once. Must not wait for the engine
    // thread, because callers hold locks while they call it. The caller guarantees the engine is
    // not being destroyed meanwhile.
    virtual void stop() = 0;
};

// Creates an engine with the synthesiser's default voice, rate and volume, on the calling thread,
// which becomes its engine thread. On failure: nullptr and the error text in `error`.
using SpeechEngineFactory = std::function<std::unique_ptr<SpeechEngine>(QString *error)>;

// Speaks `text` with a new engine and returns only once it has been spoken: the synchronous
// read-aloud of the tool windows, which hold their thread meanwhile and offer no stop. The engine
// lives on a helper thread so that the caller's thread delivers no events while it waits (no
// re-entry into a window that is busy reading). False with the error text on failure.
bool speak_and_wait(const SpeechEngineFactory &factory, const QString &text, QString *error);

} // namespace orvane
