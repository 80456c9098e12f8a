/*
 * Speaks one text synchronously on a short-lived thread, and turns whatever the engine or its
 * factory throws into error text.
 */
#include "common/speech/speech_engine.h"

#include "common/speech/engine_failure.h"

#include <exception>
#include <thread>

namespace orvane {

QString describe_engine_failure(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

bool speak_and_wait(const SpeechEngineFactory &factory, const QString &text, QString *error)
{
    bool spoken = false;
    QString failure;
    std::thread helper([&] {
        try {
            std::unique_ptr<SpeechEngine> engine = factory(&failure);
            if (!engine)
                return;
            engine->say(text);
            spoken = engine->run_and_wait(&failure);
        } catch (...) {
            // An exception leaving a thread's function would end the process through
            // std::terminate.
            failure = describe_engine_failure(std::current_exception());
        }
    });
    // The helper writes spoken and failure without a lock, so they may be read only after this
    // join.
    helper.join();
    if (!spoken && error)
        *error = failure;
    return spoken;
}

} // namespace orvane
