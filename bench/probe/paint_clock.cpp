/*
 * Stamps the moments when paints finish by wrapping Qt's event delivery, and gives the start-up
 * programs their memory reading and result output. notify() records a pass, run_until() polls the
 * stamps while it runs the event loop, and report() or fail() supplies the exit code.
 */
#include "paint_clock.h"

#include <QFile>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace orvane::bench {

qint64 monotonic_ns()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool PaintClockApplication::notify(QObject *receiver, QEvent *event)
{
    // A paint pass is one outermost event (an expose or an update request) inside which the
    // widgets receive their paint events; it is over when that event returns.
    const qint64 start = depth == 0 ? monotonic_ns() : 0;
    ++depth;
    if (event->type() == QEvent::Paint) {
        pass_painted = true;
        if (receiver == watched)
            pass_painted_watched = true;
    }
    const bool result = QApplication::notify(receiver, event);
    // Nested events return here: an update request at depth 1 that delivers a paint at depth 2 is
    // stamped once, when the depth is back to 0.
    if (--depth != 0)
        return result;
    const qint64 end = monotonic_ns();
    longest_event = std::max(longest_event, end - start);
    if (pass_painted) {
        pass_painted = false;
        if (first_paint == 0)
            first_paint = end;
    }
    if (pass_painted_watched) {
        pass_painted_watched = false;
        watched_paint = end;
    }
    return result;
}

void PaintClockApplication::watch_paints(QWidget *widget)
{
    watched = widget;
    // Drops the stamp of earlier paints, so a wait that follows sees only a new one.
    watched_paint = 0;
}

PaintClockApplication *paint_clock()
{
    // Valid only in a program whose application object is a PaintClockApplication or derived from
    // it.
    return static_cast<PaintClockApplication *>(QCoreApplication::instance());
}

double resident_megabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            // "VmRSS:  51200 kB" becomes three parts, and 51200 / 1024 gives 50.
            const QList<QByteArray> parts = line.simplified().split(' ');
            return parts.size() >= 2 ? parts[1].toDouble() / 1024.0 : -1;
        }
    }
    return -1;
}

int report(double figure)
{
    std::printf("%.6f\n", figure);
    std::fflush(stdout);
    return 0;
}

int fail(const char *reason)
{
    std::fprintf(stderr, "%s\n", reason);
    return 3;
}

} // namespace orvane::bench
