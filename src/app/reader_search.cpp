#include "app/main_window.h"

namespace orvane {

// Placeholder bodies, replaced as this part of the reader is built.

void BibleReaderApp::search_bible()
{
}

} // namespace orvane
