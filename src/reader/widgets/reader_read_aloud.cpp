/*
 * Gives the reader window its read-aloud feature. The ReadAloud controller is built on the first
 * call that needs it and then kept as a child of the window. Its signals send warnings to the
 * window's dialogs and keep tts_active current, which the context menu reads to decide whether to
 * offer a stop entry.
 */
#include "reader/widgets/main_window.h"
#include "reader/widgets/reader_view.h"

#include "common/speech/qt_speech_engine.h"
#include "common/speech/read_aloud.h"
#include "common/ui/dialogs.h"
#include "reference/bookmark_context_actions.h"

#include <QCoreApplication>

namespace orvane {

// Has to come before the first read_aloud(), which consults the factory once, when it builds the
// controller.
void BibleReaderApp::set_speech_engine_factory(SpeechEngineFactory factory)
{
    speech_factory = std::move(factory);
}

ReadAloud &BibleReaderApp::read_aloud()
{
    if (!read_aloud_controller) {
        read_aloud_controller =
            new ReadAloud(speech_factory ? speech_factory : qt_speech_engine_factory(), this);
        connect(read_aloud_controller, &ReadAloud::warning_requested, this,
                [this](const QString &title, const QString &text) {
                    dialogs().warning(this, title, text);
                });
        connect(read_aloud_controller, &ReadAloud::tts_active_changed, this,
                [this](bool active) { tts_active = active; });
        // A reading must not hold the process once the last window has closed.
        connect(qApp, &QCoreApplication::aboutToQuit, read_aloud_controller,
                [controller = read_aloud_controller] { controller->shutdown(); });
    }
    return *read_aloud_controller;
}

QString BibleReaderApp::read_selection_aloud()
{
    // all_words() takes the document as it stands, so the blocks still to be filled in must go in
    // first.
    finish_view_fill();
    return read_aloud().read_selection_aloud(
        text_widget->selected_words(), bookmark_menu->captured(), text_widget->all_words(),
        [this](const QString &reference) { return reader_model->verse_text(reference); });
}

void BibleReaderApp::stop_audio_reader()
{
    // Tested directly, since going through read_aloud() would build a controller just to stop it.
    if (read_aloud_controller)
        read_aloud_controller->stop_audio_reader();
}

} // namespace orvane
