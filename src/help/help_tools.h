#pragma once

namespace orvane {

class ToolRegistry;

// The about box and the credits window.
void register_help_tools(ToolRegistry &registry);

} // namespace orvane
