#include "app/main_window.h"

namespace orvane {

// Placeholder bodies, replaced as this part of the reader is built.

QString BibleReaderApp::read_selection_aloud()
{
    return {};
}

void BibleReaderApp::stop_audio_reader()
{
}

} // namespace orvane
