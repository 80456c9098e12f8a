#pragma once

#include <QString>

#include <exception>

namespace orvane {

// The text shown for a failure thrown out of an engine or its factory: an engine that throws
// must end its reading with an error, not take the worker thread (and the process) down.
QString describe_engine_failure(const std::exception_ptr &failure);

} // namespace orvane
