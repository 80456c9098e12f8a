#pragma once

namespace orvane {

class ToolRegistry;

// "Search All Versions" and "Compare Versions" as the reader offers them.
void register_search_tools(ToolRegistry &registry);

} // namespace orvane
