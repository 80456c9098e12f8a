#include "common/speech/qt_speech_engine.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTextToSpeech>

namespace orvane {

// Carries a stop from any thread to the engine thread. A signal rather than a posted functor:
// the queued call is then built inside Qt, and nothing the stopping thread allocates is read on
// the engine thread.
class SpeechStopRelay : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    void stop_requested();
};

namespace {

QString error_text(const QTextToSpeech &speech)
{
    const QString text = speech.errorString().trimmed();
    if (!text.isEmpty())
        return text;
    switch (speech.errorReason()) {
    case QTextToSpeech::ErrorReason::Initialization:
        return QStringLiteral("the speech synthesiser could not be started");
    case QTextToSpeech::ErrorReason::Playback:
        return QStringLiteral("the speech could not be played");
    default:
        return QStringLiteral("the speech synthesiser failed");
    }
}

} // namespace

std::unique_ptr<QtSpeechEngine> QtSpeechEngine::create(QString *error)
{
    auto speech = std::make_unique<QTextToSpeech>();
    if (speech->state() != QTextToSpeech::Error)
        return std::unique_ptr<QtSpeechEngine>(new QtSpeechEngine(std::move(speech)));

    QString default_error = error_text(*speech);
    if (speech->engine().isEmpty() && QTextToSpeech::availableEngines().isEmpty())
        default_error = QStringLiteral("no text-to-speech engine is installed");
    const QString failed_engine = speech->engine();
    speech.reset();

    for (const QString &name : QTextToSpeech::availableEngines()) {
        if (name == failed_engine)
            continue;
        auto other = std::make_unique<QTextToSpeech>(name);
        if (other->state() != QTextToSpeech::Error)
            return std::unique_ptr<QtSpeechEngine>(new QtSpeechEngine(std::move(other)));
    }
    if (error)
        *error = default_error;
    return nullptr;
}

QtSpeechEngine::QtSpeechEngine(std::unique_ptr<QTextToSpeech> speech_)
    : speech(std::move(speech_)), stop_relay(std::make_unique<SpeechStopRelay>())
{
    // Direct on the engine thread, queued from elsewhere; a queued stop is discarded with the
    // QTextToSpeech if the engine ends before it is delivered.
    QObject::connect(stop_relay.get(), &SpeechStopRelay::stop_requested, speech.get(), [this] {
        speech->stop();
        if (running_loop)
            running_loop->quit();
    });
}

QtSpeechEngine::~QtSpeechEngine()
{
    stop_relay.reset();
    speech.reset();
    // A worker thread has no event loop left to run the deferred deletions the back end may have
    // asked for while shutting down; without this they would leak with the thread.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void QtSpeechEngine::say(const QString &text)
{
    queued.append(text);
}

bool QtSpeechEngine::run_and_wait(QString *error)
{
    const QStringList texts = std::exchange(queued, {});
    for (const QString &text : texts) {
        if (stopped.load())
            return true;
        // Some back ends never leave the Ready state for a text with nothing to speak.
        if (text.trimmed().isEmpty())
            continue;

        QEventLoop loop;
        bool failed = false;
        // stateChanged is emitted only on a change, so Ready after say() always means the text
        // was spoken (or stopped).
        QObject::connect(speech.get(), &QTextToSpeech::stateChanged, &loop,
                         [&](QTextToSpeech::State state) {
                             if (state == QTextToSpeech::Error)
                                 failed = true;
                             if (state == QTextToSpeech::Ready || state == QTextToSpeech::Error)
                                 loop.quit();
                         });
        speech->say(text);
        if (speech->state() == QTextToSpeech::Error) {
            failed = true;
        } else if (!stopped.load()) {
            // A stop posted after the check above is delivered by this loop and quits it.
            running_loop = &loop;
            loop.exec();
            running_loop = nullptr;
        }
        if (stopped.load())
            return true;
        if (failed) {
            if (error)
                *error = error_text(*speech);
            return false;
        }
    }
    return true;
}

void QtSpeechEngine::stop()
{
    stopped.store(true);
    Q_EMIT stop_relay->stop_requested();
}

QString QtSpeechEngine::engine_name() const
{
    return speech->engine();
}

SpeechEngineFactory qt_speech_engine_factory()
{
    return [](QString *error) -> std::unique_ptr<SpeechEngine> {
        return QtSpeechEngine::create(error);
    };
}

} // namespace orvane

#include "qt_speech_engine.moc"
