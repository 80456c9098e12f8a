#pragma once

#include <QApplication>

class QWidget;

namespace orvane::bench {

// Nanoseconds on the monotonic clock, which every process of the machine shares: a parent can
// hand its reading to a child, and the child measures from that moment.
qint64 monotonic_ns();

// An application object that notes when paint events were delivered, so "shown and painted" is
// a moment, not a guess. The benchmark and the small start-up programs it runs share it, so
// every side of a comparison is clocked the same way.
class PaintClockApplication : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override;

    // Monotonic nanoseconds at the end of the first paint pass; 0 before it.
    qint64 first_paint_ns() const { return first_paint; }

    // Notes the paint passes in which `widget` is painted (one widget at a time).
    void watch_paints(QWidget *widget);
    // Monotonic nanoseconds at the end of the last pass that painted the watched widget; 0 when
    // none has since watch_paints().
    qint64 watched_paint_ns() const { return watched_paint; }

    // The longest outermost event since reset_longest_event(), in nanoseconds: while it is
    // handled the window answers no input, so it is the longest time the user waits on a click.
    void reset_longest_event() { longest_event = 0; }
    qint64 longest_event_ns() const { return longest_event; }

private:
    int depth = 0;
    bool pass_painted = false;
    bool pass_painted_watched = false;
    qint64 first_paint = 0;
    const QObject *watched = nullptr;
    qint64 watched_paint = 0;
    qint64 longest_event = 0;
};

PaintClockApplication *paint_clock();

// Runs the event loop until `done` holds or `timeout_ms` pass; true when it held. Without Qt
// Test, which a start-up program must not load.
template<typename Done>
bool run_until(Done done, int timeout_ms)
{
    const qint64 end = monotonic_ns() + qint64(timeout_ms) * 1'000'000;
    while (!done()) {
        if (monotonic_ns() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

// The child's resident memory in megabytes (VmRSS), or -1 when the system does not say.
double resident_megabytes();

// A child's answer: the one figure on the standard output (exit 0), or the reason on the
// standard error (exit 3).
int report(double figure);
int fail(const char *reason);

} // namespace orvane::bench
