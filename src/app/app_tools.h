#pragma once

namespace orvane {

class ToolRegistry;

// Registers every tool the program has: each subsystem's own, and the program's (the assistant,
// backup and restore). A new tool is a descriptor in its subsystem's registering file.
void register_builtin_tools(ToolRegistry &registry);

} // namespace orvane
