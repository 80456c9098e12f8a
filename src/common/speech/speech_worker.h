#pragma once

#include "common/speech/speech_engine.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace orvane {

// How one request to a SpeechWorker ended.
struct SpeechOutcome
{
    quint64 generation = 0;
    // Stopped or replaced before or while it was spoken; a stopped reading is no failure.
    bool stopped = false;
    // The synthesiser's error text, or the failure thrown out of the engine or its factory.
    std::optional<QString> error;

    bool spoken() const { return !stopped && !error; }
};

// The one thread that speaks for a window: the window keeps painting and answering while a text
// is read. Engines are made, used and destroyed on that thread, so only stop() ever reaches one
// from outside. Each request has a generation; a new request stops and replaces every earlier
// one, so at most one engine speaks at a time and a request left waiting is never spoken. The
// thread starts with the first request and lives until shutdown().
class SpeechWorker
{
public:
    // Called on the worker thread, once for every request (also a replaced or stopped one), in
    // the order of the requests, never after shutdown() began. It must not call back into the
    // worker.
    using Done = std::function<void(const SpeechOutcome &outcome)>;

    // `factory` is called on the worker thread, never before the first request. With
    // `keep_engine` the engine of a reading that was not stopped serves the next one.
    SpeechWorker(SpeechEngineFactory factory, bool keep_engine = false);
    // shutdown() with its default bound.
    ~SpeechWorker();

    SpeechWorker(const SpeechWorker &) = delete;
    SpeechWorker &operator=(const SpeechWorker &) = delete;

    // Stops the request under way, drops those waiting, and queues `text`; its generation.
    // Throws std::system_error when the thread cannot be started.
    quint64 speak(const QString &text, Done done);

    // Stops the request under way and drops those waiting (each still gets its Done).
    void stop();

    // Stops everything, calls no Done any more, and waits at most `bound` for the thread to
    // end; a thread still inside the synthesiser after that is left to finish alone, so the
    // process can exit. True when the thread ended (or never started).
    bool shutdown(std::chrono::milliseconds bound = std::chrono::milliseconds{2000});

private:
    struct State;
    static void run(const std::shared_ptr<State> &state);

    std::shared_ptr<State> state;
    std::thread thread;
};

} // namespace orvane
