#include "app/reader_start.h"

#include "app/app_tools.h"
#include "app/first_start.h"
#include "reader/widgets/main_window.h"
#include "common/allocator.h"
#include "common/ui/module_failure.h"
#include "common/app_paths.h"
#include "themes/theme_manager.h"

#include <QApplication>
#include <QFontDatabase>
#include <QImageReader>
#include <QThreadPool>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

// The list of installed fonts (the font configuration read and every font file's entry) and the
// plugin that reads the window's icon are loaded once per process, whatever the window shows,
// and take a good part of the time to the first paint. Loaded on a worker while the window is
// built, they are ready, or nearly, when its first text is measured; Qt's own locks make the
// window wait for whatever is not done yet. The application waits for the pool when it ends.
void load_fonts_and_image_plugins_beside()
{
    const QString icon = app_file(u"orvane.ico"_s);
    QThreadPool::globalInstance()->start([icon] {
        QImageReader(icon).canRead();
        QFontDatabase::families();
    });
}

} // namespace

std::unique_ptr<BibleReaderApp> start_reader()
{
    keep_large_blocks_returnable();
    report_module_failures_in_message_boxes();
    load_fonts_and_image_plugins_beside();
    // Every window asks the theme manager for its colours; it reads the saved theme first.
    theme_manager();
    // Before the window: the reader built next finds what was imported and opens on its KJV.
    if (first_import_wanted())
        offer_first_import(nullptr, default_first_start_setup());
    auto window = std::make_unique<BibleReaderApp>(register_builtin_tools);
    // Painted before any version file is read: the load waits for the timer.
    window->show();
    QApplication::processEvents();
    window->schedule_initialization();
    return window;
}

} // namespace orvane
