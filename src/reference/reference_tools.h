#pragma once

namespace orvane {

class ToolRegistry;

// The reference works' tools: the windows over the reference data files and the visual guide.
void register_reference_tools(ToolRegistry &registry);

} // namespace orvane
