// orvane-bench-reader: the reader's start through the program's own entry, in a program that
// links what the program links and no more, so its start-up pays what the program's does.
//
//   orvane-bench-reader startup|home-page|memory WORK_DIR START_NS
//
// startup: to the end of the first paint of the window; home-page: to the end of the first
// paint of the view once the home page is in it; memory: VmRSS at that moment.

#include "reader/widgets/main_window.h"
#include "app/reader_start.h"
#include "common/app_paths.h"
#include "paint_clock.h"

#include <QPlainTextEdit>

using namespace orvane;
using namespace orvane::bench;

int main(int argc, char *argv[])
{
    PaintClockApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4)
        return fail("usage: orvane-bench-reader startup|home-page|memory WORK_DIR START_NS");
    const QString mode = arguments[1];
    set_base_path(arguments[2]);
    const qint64 start_ns = arguments[3].toLongLong();

    const std::unique_ptr<BibleReaderApp> window = start_reader();
    if (!run_until([] { return paint_clock()->first_paint_ns() != 0; }, 10000))
        return fail("the reader was never painted");
    if (mode == u"startup")
        return report(double(paint_clock()->first_paint_ns() - start_ns) / 1e6);

    auto *view = window->findChild<QPlainTextEdit *>(QStringLiteral("text_widget"));
    if (!view)
        return fail("the reader has no text view");
    // The title turns to the ready one once the home page is set; its paint follows.
    bool armed = false;
    const auto arm = [&armed, view](const QString &title) {
        if (title != u"Orvane Lite" || armed)
            return;
        paint_clock()->watch_paints(view->viewport());
        armed = true;
    };
    QObject::connect(window.get(), &QWidget::windowTitleChanged, view, arm);
    arm(window->windowTitle());
    if (!run_until([&] { return armed && paint_clock()->watched_paint_ns() != 0; }, 60000))
        return fail(armed ? "the home page was never painted"
                          : "the reader never finished its start-up");
    if (mode == u"home-page")
        return report(double(paint_clock()->watched_paint_ns() - start_ns) / 1e6);
    if (mode == u"memory") {
        const double megabytes = resident_megabytes();
        return megabytes < 0 ? fail("no VmRSS in /proc/self/status") : report(megabytes);
    }
    return fail("unknown mode");
}
