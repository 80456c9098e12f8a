/*
 * Writes diagnostic lines to stderr, or to a replaceable process-wide sink; one mutex guards both
 * the writes and the swapping of sinks.
 */
#include "common/console.h"

#include <QMutex>

#include <cstdio>
#include <utility>

namespace orvane {

namespace {

QMutex sink_lock;
std::function<void(const QString &)> sink;

} // namespace

void console_line(const QString &line)
{
    const QMutexLocker locker(&sink_lock);
    // Runs with the lock held, so a sink must not call console_line() or create or destroy a
    // ConsoleSinkScope: the mutex is not recursive.
    if (sink) {
        sink(line);
        return;
    }
    // One write, so lines from two threads never interleave.
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

ConsoleSinkScope::ConsoleSinkScope(std::function<void(const QString &)> replacement)
{
    const QMutexLocker locker(&sink_lock);
    previous = std::exchange(sink, std::move(replacement));
}

ConsoleSinkScope::~ConsoleSinkScope()
{
    const QMutexLocker locker(&sink_lock);
    // Nested scopes must end in reverse order, or an outer sink is lost.
    sink = std::move(previous);
}

} // namespace orvane
