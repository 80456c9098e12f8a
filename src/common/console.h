#pragma once

#include <QString>

#include <functional>

namespace orvane {

// One line about a failure that concerns no user action (theme file, audio mixer, sound effects,
// settings), written to the standard error: the standard output of a program carries only what
// it promises there. Any thread.
void console_line(const QString &line);

// Where console_line() writes instead, for the scope of one object (fuzz targets silence it,
// tests read it); the previous sink comes back when the object goes.
class ConsoleSinkScope
{
public:
    explicit ConsoleSinkScope(std::function<void(const QString &)> sink);
    ~ConsoleSinkScope();
    ConsoleSinkScope(const ConsoleSinkScope &) = delete;
    ConsoleSinkScope &operator=(const ConsoleSinkScope &) = delete;

private:
    std::function<void(const QString &)> previous;
};

} // namespace orvane
