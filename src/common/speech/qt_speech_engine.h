#pragma once

#include "common/speech/speech_engine.h"

#include <QStringList>

#include <atomic>
#include <memory>

class QEventLoop;
class QTextToSpeech;

namespace orvane {

class SpeechStopRelay;

// The system's speech synthesiser through Qt's text-to-speech module. The QTextToSpeech object
// belongs to the thread that created the engine; run_and_wait() spins a local event loop there
// until the synthesiser is done, and stop() reaches that loop through a signal, which Qt queues
// when it is emitted on another thread.
class QtSpeechEngine final : public SpeechEngine
{
public:
    // Loads the synthesiser with Qt's default back end. When that one cannot start (on Linux the
    // speech-dispatcher back end needs a running daemon), the other installed back ends are tried
    // in turn; the default's error is reported when none starts. Needs a QCoreApplication.
    static std::unique_ptr<QtSpeechEngine> create(QString *error);

    ~QtSpeechEngine() override;

    void say(const QString &text) override;
    bool run_and_wait(QString *error) override;
    void stop() override;

    // The back end in use, e.g. "flite" or "speechd".
    QString engine_name() const;

private:
    explicit QtSpeechEngine(std::unique_ptr<QTextToSpeech> speech);

    std::unique_ptr<QTextToSpeech> speech;
    std::unique_ptr<SpeechStopRelay> stop_relay;
    QStringList queued;
    std::atomic<bool> stopped{false};
    QEventLoop *running_loop = nullptr; // engine thread only
};

// The factory of the real synthesiser. Nothing is loaded until the factory is called.
SpeechEngineFactory qt_speech_engine_factory();

} // namespace orvane
