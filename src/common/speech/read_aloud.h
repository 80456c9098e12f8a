#pragma once

#include "common/speech/speech_engine.h"
#include "common/speech/speech_worker.h"

#include <QObject>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

namespace orvane {

// The text of the verse a reference text ("John 3:16") names in the loaded version; none when the
// reference does not parse, names no single verse, or the verse is not there.
using VerseTextLookup = std::function<std::optional<QString>(const QString &reference)>;

// Line (U+2028) and paragraph (U+2029) separators become spaces; the result is trimmed.
QString normalize_tts_text(const QString &text);

// "{reference}. {text}" for each reference that has a verse, joined by single spaces, trimmed.
QString build_tts_text_from_refs(const QStringList &refs, const VerseTextLookup &verse_text);

// How long closing waits for the reading under way before leaving it behind.
inline constexpr std::chrono::milliseconds read_aloud_shutdown_bound{2000};

// The reader's read-aloud: readings speak on the speech worker's thread while the window stays
// usable, a new one replacing the one under way. Lives on the interface thread: every member is
// called there and every signal is emitted there; a reading's end arrives as a queued call.
class ReadAloud : public QObject
{
    Q_OBJECT

public:
    // `factory` is called on the worker's thread at each reading, never before the first.
    explicit ReadAloud(SpeechEngineFactory factory, QObject *parent = nullptr);
    // Stops the reading and waits for the worker as shutdown() does; emits nothing.
    ~ReadAloud() override;

    // Reads the selection (`selected_text`, with the view's U+2028/U+2029 breaks) if there is
    // one, else the verses of `context_refs`, else the whole `view_text`. Returns the reply of
    // start_tts(), or warns "No Passage" (warning_requested) and returns its text.
    QString read_selection_aloud(const QString &selected_text,
                                 const QStringList &context_refs,
                                 const QString &view_text,
                                 const VerseTextLookup &verse_text);

    // Stops the reading under way and starts one for `text`; the reply for the user.
    QString start_tts(const QString &text);

    // Stops the reading under way, if any, and clears tts_active.
    void stop_audio_reader();

    bool tts_active() const { return active; }
    void set_tts_active(bool on);

    // Stops the reading and waits at most `bound` for the worker's thread to end; a thread still
    // inside the synthesiser after that is left to finish alone, so the process can exit. True
    // when it ended. Emits nothing, so an owner may call it while being destroyed.
    bool shutdown(std::chrono::milliseconds bound = read_aloud_shutdown_bound);

Q_SIGNALS:
    // Show "Stop Audio Reader" exactly while this is true.
    void tts_active_changed(bool active);
    // A message box for the user: "No Passage", or "TTS Error" when a reading failed.
    void warning_requested(const QString &title, const QString &text);
    // A reading has ended (also one that was stopped or replaced meanwhile).
    void worker_finished();

private:
    void on_reading_finished(quint64 generation, const std::optional<QString> &error);
    void cancel_readings();

    SpeechWorker worker;
    // Every reading up to stopped_through was stopped or replaced; latest is the last started.
    quint64 latest_generation = 0;
    quint64 stopped_through = 0;
    bool active = false;
};

} // namespace orvane
