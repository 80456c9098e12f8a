/*
 * Stands in for a real speech engine: it makes no sound but records what it is told, so a test can
 * steer and observe the code that uses engines. The function from factory() builds the engines,
 * and they all write into the recorder's one record under its one mutex. A single condition
 * variable carries news both ways: tests wait on it for progress, and engines wait on it to be
 * stopped or released. Engines and copies of the function refer back to the recorder, so it must
 * outlive them.
 */
#include "recording_speech_engine.h"

#include <memory>
#include <stdexcept>

namespace orvane::test {

namespace {
// Generous: only a fault makes a wait run out, and the sanitizer builds are slow.
constexpr std::chrono::seconds wait_limit{60};
} // namespace

class SpeechRecorder::Engine final : public SpeechEngine
{
public:
    Engine(SpeechRecorder &recorder_, int number_) : recorder(recorder_), number(number_) {}

    ~Engine() override
    {
        const std::lock_guard guard(recorder.mutex);
        --recorder.state.alive;
        recorder.changed.notify_all();
    }

    void say(const QString &text) override
    {
        std::unique_lock lock(recorder.mutex);
        // The hold comes before the text is recorded, so a test that sees the engine held does not
        // yet find this text in said.
        if (recorder.hold_engine == number && recorder.hold_point == HoldPoint::BeforeSaying)
            recorder.hold_here(lock);
        recorder.state.said.append(text);
        queued.append(text);
    }

    bool run_and_wait(QString *error) override
    {
        // Held for the whole run except inside the waits below, which give it up so that stop()
        // and release() can get in.
        std::unique_lock lock(recorder.mutex);
        Record &state = recorder.state;
        ++state.runs_started;
        ++state.speaking;
        // Keeps the peak, so two engines that ever spoke at once still show as 2 after both have
        // ended.
        state.max_speaking = std::max(state.max_speaking, state.speaking);
        recorder.changed.notify_all();

        bool ok = true;
        // The queue is emptied up front, so texts left over after a failure are dropped and not
        // repeated by the next run.
        for (const QString &text : std::exchange(queued, {})) {
            const Speech speech = recorder.speech_by_text.value(text, Speech::Instant);
            // A failing text counts as neither spoken nor interrupted, and the break still reaches
            // the lines that lower speaking.
            if (speech == Speech::Fails) {
                *error = recorder.speak_error;
                ok = false;
                break;
            }
            if (speech == Speech::UntilStopped)
                recorder.changed.wait(lock, [&] { return stopped; });
            // Stop() alone does not end this wait; only release() does. If stop() came meanwhile,
            // the text is still filed as interrupted.
            if (speech == Speech::Stuck)
                recorder.changed.wait(lock, [&] { return recorder.released; });
            (stopped ? state.interrupted : state.spoken).append(text);
        }
        --state.speaking;
        recorder.changed.notify_all();
        return ok;
    }

    void stop() override
    {
        const std::lock_guard guard(recorder.mutex);
        stopped = true;
        recorder.changed.notify_all();
    }

private:
    SpeechRecorder &recorder;
    const int number;
    QStringList queued; // engine thread only
    // Guarded by the recorder's mutex and never cleared, so whatever a stopped engine runs later
    // is filed as interrupted.
    bool stopped = false;
};

// The caller must own the lock, which is given up while waiting. As released is never reset, a
// hold reached after release() does not block.
void SpeechRecorder::hold_here(std::unique_lock<std::mutex> &lock)
{
    held = true;
    changed.notify_all();
    changed.wait(lock, [&] { return released; });
}

SpeechEngineFactory SpeechRecorder::factory()
{
    // Shared by every copy of the returned function; its end tells that the last copy is gone.
    struct Token
    {
        explicit Token(SpeechRecorder *recorder_) : recorder(recorder_) {}
        Token(const Token &) = delete;
        Token &operator=(const Token &) = delete;
        ~Token()
        {
            // Takes the mutex, so the last copy of the function must not be destroyed by a thread
            // that already holds it.
            const std::lock_guard guard(recorder->mutex);
            --recorder->factories;
            recorder->changed.notify_all();
        }
        SpeechRecorder *recorder;
    };
    {
        const std::lock_guard guard(mutex);
        ++factories;
    }
    auto token = std::make_shared<Token>(this);
    return [this, token](QString *error) -> std::unique_ptr<SpeechEngine> {
        std::unique_lock lock(mutex);
        // A set exception wins over a set error, and neither path counts an engine as created.
        if (creation_throw)
            throw std::runtime_error(creation_throw->toStdString());
        if (creation_error) {
            *error = *creation_error;
            return nullptr;
        }
        // Numbers start at 1, so hold(2, point) picks the second engine created.
        const int number = ++state.created;
        ++state.alive;
        state.max_alive = std::max(state.max_alive, state.alive);
        changed.notify_all();
        auto engine = std::make_unique<Engine>(*this, number);
        // The engine is already counted as alive here, but the caller does not have it yet.
        if (hold_engine == number && hold_point == HoldPoint::AfterCreation)
            hold_here(lock);
        return engine;
    };
}

void SpeechRecorder::set_speech(const QString &text, Speech speech)
{
    const std::lock_guard guard(mutex);
    speech_by_text.insert(text, speech);
}

void SpeechRecorder::fail_creation(const QString &error)
{
    const std::lock_guard guard(mutex);
    creation_error = error;
}

void SpeechRecorder::throw_on_creation(const QString &what)
{
    const std::lock_guard guard(mutex);
    creation_throw = what;
}

void SpeechRecorder::set_speak_error(const QString &error)
{
    const std::lock_guard guard(mutex);
    speak_error = error;
}

void SpeechRecorder::hold(int engine_number, HoldPoint point)
{
    const std::lock_guard guard(mutex);
    hold_engine = engine_number;
    hold_point = point;
}

void SpeechRecorder::release()
{
    const std::lock_guard guard(mutex);
    released = true;
    changed.notify_all();
}

SpeechRecorder::Record SpeechRecorder::record() const
{
    const std::lock_guard guard(mutex);
    return state;
}

// Returns false when the time runs out. The condition runs with the mutex held, so it must read
// the fields directly; calling record() there would lock the mutex twice.
bool SpeechRecorder::wait(const std::function<bool()> &done)
{
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, wait_limit, done);
}

bool SpeechRecorder::wait_until_held()
{
    return wait([&] { return held; });
}

// Needs a text that waits: a run of instant texts raises and lowers speaking under one lock, so no
// waiter can see it.
bool SpeechRecorder::wait_until_speaking(int runs_started)
{
    return wait([&] { return state.runs_started >= runs_started && state.speaking > 0; });
}

// Compares for equality, so a count that is passed quickly can be missed.
bool SpeechRecorder::wait_until_alive(int alive)
{
    return wait([&] { return state.alive == alive; });
}

// Also true at once if factory() was never called.
bool SpeechRecorder::wait_until_factories_released()
{
    return wait([&] { return factories == 0; });
}

} // namespace orvane::test
