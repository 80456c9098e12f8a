#pragma once

#include <QObject>

namespace orvane {

// Factories of the tool windows, keyed by name; a tool's code runs only at its first request.
class ToolRegistry
{
public:
};

} // namespace orvane
