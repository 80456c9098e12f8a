#include "common/speech/speech_worker.h"

#include "common/speech/engine_failure.h"

#include <QScopeGuard>

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>

namespace orvane {

namespace {

void stop_quietly(SpeechEngine *engine)
{
    try {
        engine->stop();
    } catch (...) {
        // A failing stop changes nothing: the reading ends with its run either way.
    }
}

} // namespace

// What the caller's thread and the worker thread share. The thread holds it too, so it outlives
// the worker when a thread stuck in the synthesiser is left behind at shutdown.
struct SpeechWorker::State
{
    State(SpeechEngineFactory factory_, bool keep_engine_)
        : factory(std::move(factory_)), keep_engine(keep_engine_)
    {}

    const SpeechEngineFactory factory;
    const bool keep_engine;

    struct Request
    {
        quint64 generation = 0;
        QString text;
        Done done;
    };

    // Guards everything below; held only briefly, never while speaking, and while a Done runs so
    // that shutdown() cannot return while one is still reaching its owner.
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable thread_done;
    std::deque<Request> requests;
    // Every generation up to stopped_through was stopped or replaced.
    quint64 latest_generation = 0;
    quint64 stopped_through = 0;
    // The engine speaking now. Cleared under `mutex` before the engine is destroyed, so a stop
    // never reaches a destroyed engine.
    SpeechEngine *current = nullptr;
    bool quitting = false;
    bool thread_ended = false;

    bool cancelled(quint64 generation) const { return generation <= stopped_through; }

    // Under `mutex`.
    void stop_all()
    {
        stopped_through = latest_generation;
        if (current) {
            stop_quietly(current);
            current = nullptr;
        }
    }
};

SpeechWorker::SpeechWorker(SpeechEngineFactory factory, bool keep_engine)
    : state(std::make_shared<State>(std::move(factory), keep_engine))
{}

SpeechWorker::~SpeechWorker()
{
    shutdown();
}

quint64 SpeechWorker::speak(const QString &text, Done done)
{
    if (state->quitting && !thread.joinable())
        state = std::make_shared<State>(state->factory, state->keep_engine);
    if (!thread.joinable())
        thread = std::thread(&SpeechWorker::run, state);

    quint64 generation = 0;
    {
        const std::lock_guard guard(state->mutex);
        state->stop_all();
        generation = ++state->latest_generation;
        state->requests.push_back({generation, text, std::move(done)});
    }
    state->wake.notify_all();
    return generation;
}

void SpeechWorker::stop()
{
    const std::lock_guard guard(state->mutex);
    state->stop_all();
}

bool SpeechWorker::shutdown(std::chrono::milliseconds bound)
{
    {
        const std::lock_guard guard(state->mutex);
        state->quitting = true;
        state->requests.clear();
        state->stop_all();
    }
    state->wake.notify_all();
    if (!thread.joinable())
        return true;

    bool ended = false;
    {
        std::unique_lock lock(state->mutex);
        ended = state->thread_done.wait_for(lock, bound, [this] { return state->thread_ended; });
    }
    if (ended)
        thread.join();
    else
        thread.detach();
    return ended;
}

void SpeechWorker::run(const std::shared_ptr<State> &state)
{
    // Kept for the next request; made and destroyed on this thread like every engine.
    std::unique_ptr<SpeechEngine> kept;
    for (;;) {
        State::Request request;
        {
            std::unique_lock lock(state->mutex);
            state->wake.wait(lock, [&] { return state->quitting || !state->requests.empty(); });
            if (state->quitting)
                break;
            request = std::move(state->requests.front());
            state->requests.pop_front();
        }

        SpeechOutcome outcome;
        outcome.generation = request.generation;
        try {
            bool cancelled = false;
            {
                const std::lock_guard guard(state->mutex);
                cancelled = state->cancelled(request.generation);
            }
            std::unique_ptr<SpeechEngine> engine;
            if (!cancelled) {
                engine = std::move(kept);
                QString failure;
                if (!engine)
                    engine = state->factory(&failure);
                if (!engine)
                    outcome.error = failure.isEmpty()
                                        ? QStringLiteral("the speech engine could not be created")
                                        : failure;
            }
            if (engine) {
                {
                    // A stop while the engine was being made must keep it silent.
                    const std::lock_guard guard(state->mutex);
                    cancelled = state->cancelled(request.generation);
                    if (!cancelled)
                        state->current = engine.get();
                }
                const auto unregister = qScopeGuard([&] {
                    const std::lock_guard guard(state->mutex);
                    if (state->current == engine.get())
                        state->current = nullptr;
                    cancelled = state->cancelled(request.generation);
                });
                if (!cancelled) {
                    QString failure;
                    engine->say(request.text);
                    if (!engine->run_and_wait(&failure))
                        outcome.error = failure;
                }
            }
            outcome.stopped = cancelled;
            // A stopped engine answers every later run at once, so it cannot serve again.
            if (engine && state->keep_engine && !cancelled && !outcome.error) {
                kept = std::move(engine);
            } else if (engine) {
                stop_quietly(engine.get());
                engine.reset();
            }
        } catch (...) {
            outcome.error = describe_engine_failure(std::current_exception());
        }

        const std::lock_guard guard(state->mutex);
        if (!state->quitting && request.done)
            request.done(outcome);
    }
    kept.reset();
    const std::lock_guard guard(state->mutex);
    state->thread_ended = true;
    state->thread_done.notify_all();
}

} // namespace orvane
