// orvane-bench-bare: the floor of the start-up rows, a bare window in a program of its own that
// links nothing but Qt Widgets, so the floor pays what any small Qt program pays to appear and
// nothing the benchmark itself links.
//
//   orvane-bench-bare startup|memory START_NS

#include "floor_work.h"
#include "paint_clock.h"

#include <QString>

using namespace orvane::bench;

int main(int argc, char *argv[])
{
    PaintClockApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3)
        return fail("usage: orvane-bench-bare startup|memory START_NS");
    const QString mode = arguments[1];
    const qint64 start_ns = arguments[2].toLongLong();

    BareWindow bare;
    bare.window.show();
    if (!run_until([] { return paint_clock()->first_paint_ns() != 0; }, 10000))
        return fail("never painted");
    if (mode == u"startup")
        return report(double(paint_clock()->first_paint_ns() - start_ns) / 1e6);
    if (mode == u"memory") {
        const double megabytes = resident_megabytes();
        return megabytes < 0 ? fail("no VmRSS in /proc/self/status") : report(megabytes);
    }
    return fail("unknown mode");
}
