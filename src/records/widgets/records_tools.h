#pragma once

namespace orvane {

class ToolRegistry;

// The personal study records' windows.
void register_records_tools(ToolRegistry &registry);

} // namespace orvane
