#include "common/speech/read_aloud.h"

#include <QChar>

#include <system_error>

namespace orvane {

namespace {

const QString tts_error_title = QStringLiteral("TTS Error");

QString tts_error_text(const QString &error)
{
    return QStringLiteral("Text-to-speech engine error: ") + error;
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

ReadAloud::ReadAloud(SpeechEngineFactory factory, QObject *parent)
    : QObject(parent), worker(std::move(factory))
{}

ReadAloud::~ReadAloud()
{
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
    set_tts_active(true);
    try {
        // The worker calls back on its own thread and never after shutdown(), which the
        // destructor runs first; the end is handed to this thread as a queued call.
        latest_generation = worker.speak(text, [this](const SpeechOutcome &outcome) {
            QMetaObject::invokeMethod(
                this,
                [this, generation = outcome.generation, error = outcome.error] {
                    on_reading_finished(generation, error);
                },
                Qt::QueuedConnection);
        });
    } catch (const std::system_error &e) {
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
    return worker.shutdown(bound);
}

void ReadAloud::cancel_readings()
{
    stopped_through = latest_generation;
    worker.stop();
}

void ReadAloud::on_reading_finished(quint64 generation, const std::optional<QString> &error)
{
    const bool cancelled = generation <= stopped_through;
    // The end of a replaced reading must leave the flag of its successor alone.
    if (generation == latest_generation)
        set_tts_active(false);
    // A synthesiser may report an error for a reading the user had already stopped; that is no
    // failure of anything the user still waits for.
    if (error && !cancelled)
        Q_EMIT warning_requested(tts_error_title, tts_error_text(*error));
    Q_EMIT worker_finished();
}

} // namespace orvane
