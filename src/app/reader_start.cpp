#include "app/reader_start.h"

#include "app/app_tools.h"
#include "reader/widgets/main_window.h"
#include "common/allocator.h"
#include "common/ui/module_failure.h"
#include "themes/theme_manager.h"

#include <QApplication>

namespace orvane {

std::unique_ptr<BibleReaderApp> start_reader()
{
    keep_large_blocks_returnable();
    report_module_failures_in_message_boxes();
    // Every window asks the theme manager for its colours; it reads the saved theme first.
    theme_manager();
    auto window = std::make_unique<BibleReaderApp>(register_builtin_tools);
    // Painted before any version file is read: the load waits for the timer.
    window->show();
    QApplication::processEvents();
    window->schedule_initialization();
    return window;
}

} // namespace orvane
