#include "common/speech/read_aloud.h"

#include "common/speech/engine_failure.h"

#include <QChar>
#include <QScopeGuard>

#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>

namespace orvane {

namespace {

const QString tts_error_title = QStringLiteral("TTS Error");

QString tts_error_text(const QString &error)
{
    return QStringLiteral("Text-to-speech engine error: ") + error;
}

void stop_quietly(SpeechEngine *engine)
{
    try {
        engine->stop();
    } catch (...) {
        // A failing stop changes nothing: the reading ends with its worker either way.
    }
}

} // namespace

QString normalize_tts_text(const QString &text)
{
    QString result = text;
    result.replace(QChar::ParagraphSeparator, QLatin1Char(' '));
    result.replace(QChar::LineSeparator, QLatin1Char(' '));
    return result.trimmed();
}

QString build_tts_text_from_refs(const QStringList &refs, const VerseTextLookup &verse_text)
{
    QStringList pieces;
    for (const QString &reference : refs) {
        if (const std::optional<QString> text = verse_text(reference))
            pieces.append(reference + QStringLiteral(". ") + *text);
    }
    return pieces.join(QLatin1Char(' ')).trimmed();
}

// What the interface thread and the reading threads share. It outlives the controller while a
// thread left behind at shutdown still runs.
struct ReadAloud::Shared
{
    explicit Shared(SpeechEngineFactory factory_) : factory(std::move(factory_)) {}

    const SpeechEngineFactory factory;

    // tts_lock: held by a worker for as long as it has an engine, so two readings never sound at
    // once.
    std::mutex tts_lock;

    // Guards the members below; held only briefly, never while speaking.
    std::mutex mutex;
    std::condition_variable worker_ended;
    // tts_engine: the engine of the reading under way. Stopped and cleared only under `mutex`,
    // and its worker clears it under `mutex` before destroying it, so a stop never reaches a
    // destroyed engine. The worker owns the engine: it must die on its own thread.
    SpeechEngine *tts_engine = nullptr;
    // Each reading has a generation; every one up to stopped_through was stopped or replaced.
    quint64 latest_generation = 0;
    quint64 stopped_through = 0;
    int running_workers = 0;
    struct EndedReading
    {
        quint64 generation = 0;
        std::optional<QString> error;
    };
    // Ends left by workers for the interface thread.
    std::vector<EndedReading> ended;
    // Told when a worker has ended; none once the controller is gone.
    ReadAloud *owner = nullptr;

    // Under `mutex`.
    bool cancelled(quint64 generation) const { return generation <= stopped_through; }

    // Puts a worker's engine where a stop can reach it, unless its reading was stopped while the
    // engine was being created.
    bool register_engine(SpeechEngine *engine, quint64 generation)
    {
        const std::lock_guard guard(mutex);
        if (cancelled(generation))
            return false;
        tts_engine = engine;
        return true;
    }

    void unregister_engine(SpeechEngine *engine)
    {
        const std::lock_guard guard(mutex);
        if (tts_engine == engine)
            tts_engine = nullptr;
    }
};

ReadAloud::ReadAloud(SpeechEngineFactory factory, QObject *parent)
    : QObject(parent), shared(std::make_shared<Shared>(std::move(factory)))
{
    shared->owner = this;
    connect(this, &ReadAloud::reading_thread_ended, this, &ReadAloud::collect_ended_readings,
            Qt::QueuedConnection);
}

ReadAloud::~ReadAloud()
{
    {
        const std::lock_guard guard(shared->mutex);
        shared->owner = nullptr;
    }
    shutdown();
}

QString ReadAloud::read_selection_aloud(const QString &selected_text,
                                        const QStringList &context_refs,
                                        const QString &view_text,
                                        const VerseTextLookup &verse_text)
{
    if (!selected_text.isEmpty())
        return start_tts(normalize_tts_text(selected_text));

    QString text = build_tts_text_from_refs(context_refs, verse_text);
    if (text.isEmpty())
        text = view_text.trimmed();
    if (!text.isEmpty())
        return start_tts(text);

    const QString message = QStringLiteral("No passage text found to read aloud.");
    Q_EMIT warning_requested(QStringLiteral("No Passage"), message);
    return message;
}

QString ReadAloud::start_tts(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("No text available to read.");

    stop_audio_reader();
    join_ended_workers();

    quint64 generation = 0;
    {
        const std::lock_guard guard(shared->mutex);
        generation = ++shared->latest_generation;
        ++shared->running_workers;
    }
    set_tts_active(true);
    try {
        workers.emplace_back(&ReadAloud::tts_worker, shared, generation, text);
    } catch (const std::system_error &e) {
        {
            const std::lock_guard guard(shared->mutex);
            --shared->running_workers;
        }
        set_tts_active(false);
        Q_EMIT warning_requested(tts_error_title, tts_error_text(QString::fromLocal8Bit(e.what())));
    }
    return QStringLiteral("Reading passage aloud.");
}

void ReadAloud::stop_audio_reader()
{
    cancel_readings();
    set_tts_active(false);
}

void ReadAloud::set_tts_active(bool on)
{
    if (active == on)
        return;
    active = on;
    Q_EMIT tts_active_changed(on);
}

bool ReadAloud::shutdown(std::chrono::milliseconds bound)
{
    cancel_readings();
    active = false;
    if (workers.empty())
        return true;

    bool all_ended = false;
    {
        std::unique_lock lock(shared->mutex);
        all_ended = shared->worker_ended.wait_for(lock, bound,
                                                  [&] { return shared->running_workers == 0; });
    }
    for (std::thread &worker : workers) {
        if (all_ended)
            worker.join();
        else
            worker.detach();
    }
    workers.clear();
    return all_ended;
}

void ReadAloud::cancel_readings()
{
    const std::lock_guard guard(shared->mutex);
    shared->stopped_through = shared->latest_generation;
    if (shared->tts_engine) {
        stop_quietly(shared->tts_engine);
        shared->tts_engine = nullptr;
    }
}

void ReadAloud::join_ended_workers()
{
    {
        const std::lock_guard guard(shared->mutex);
        if (shared->running_workers != 0)
            return;
    }
    // Every worker has passed its last use of the shared state; joining only waits for the
    // threads to return.
    for (std::thread &worker : workers)
        worker.join();
    workers.clear();
}

void ReadAloud::tts_worker(const std::shared_ptr<Shared> &shared,
                           quint64 generation,
                           const QString &text)
{
    std::optional<QString> error;
    try {
        const std::lock_guard speaking(shared->tts_lock);
        bool cancelled = false;
        {
            const std::lock_guard guard(shared->mutex);
            cancelled = shared->cancelled(generation);
        }
        if (!cancelled) {
            QString failure;
            std::unique_ptr<SpeechEngine> engine = shared->factory(&failure);
            if (!engine) {
                error = failure.isEmpty() ? QStringLiteral("the speech engine could not be created")
                                          : failure;
            } else {
                const bool registered = shared->register_engine(engine.get(), generation);
                // Before the engine is destroyed, so that a stop cannot reach it any more.
                const auto unregister =
                    qScopeGuard([&] { shared->unregister_engine(engine.get()); });
                if (registered) {
                    engine->say(text);
                    if (!engine->run_and_wait(&failure))
                        error = failure;
                    stop_quietly(engine.get());
                }
            }
        }
    } catch (...) {
        error = describe_engine_failure(std::current_exception());
    }

    const std::lock_guard guard(shared->mutex);
    if (ReadAloud *owner = shared->owner) {
        shared->ended.push_back({generation, error});
        Q_EMIT owner->reading_thread_ended(QPrivateSignal());
    }
    --shared->running_workers;
    shared->worker_ended.notify_all();
}

void ReadAloud::collect_ended_readings()
{
    std::vector<Shared::EndedReading> ended;
    {
        const std::lock_guard guard(shared->mutex);
        ended.swap(shared->ended);
    }
    join_ended_workers();
    for (const Shared::EndedReading &reading : ended)
        on_worker_finished(reading.generation, reading.error);
}

void ReadAloud::on_worker_finished(quint64 generation, const std::optional<QString> &error)
{
    bool cancelled = false;
    bool current = false;
    {
        const std::lock_guard guard(shared->mutex);
        cancelled = shared->cancelled(generation);
        current = generation == shared->latest_generation;
    }
    // The end of a replaced reading must leave the flag of its successor alone.
    if (current)
        set_tts_active(false);
    // A synthesiser may report an error for a reading the user had already stopped; that is no
    // failure of anything the user still waits for.
    if (error && !cancelled)
        Q_EMIT warning_requested(tts_error_title, tts_error_text(*error));
    Q_EMIT worker_finished();
}

} // namespace orvane
