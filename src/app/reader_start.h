#pragma once

#include <memory>

namespace orvane {

class BibleReaderApp;

// The program's start, after the Qt application object exists: the shared theme manager, which
// reads the remembered theme, then the reader window, built, shown and painted. Its version is
// loaded from the event loop, which the caller runs.
std::unique_ptr<BibleReaderApp> start_reader();

} // namespace orvane
