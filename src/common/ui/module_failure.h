#pragma once

namespace orvane {

// From now on a module that cannot be loaded is told to the user in a critical message box
// naming the module and the reason; the tool that needed it goes on without it, as it does when
// its device or file fails. Called once at the program's start.
void report_module_failures_in_message_boxes();

} // namespace orvane
