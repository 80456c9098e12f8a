/*
 * Adds two Help menu tools to the registry it is given, the about box and the credits window. Each
 * entry joins an identifier, a title, a menu launch and the factory that opens the tool.
 */
#include "help/help_tools.h"

#include "help/about_dialog.h"
#include "help/credits_script.h"
#include "platform/tool_registry.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane {

void register_help_tools(ToolRegistry &registry)
{
    // Modal, so it runs with no parent and nothing is kept.
    registry.add({u"show_about_dialog"_s,
                  u"About - Orvane"_s,
                  {with_assistant(menu_launch(u"open_about"_s, u"About"_s,
                                              u"About this application"_s, LaunchPlace::HelpMenu,
                                              100, {}, u"Failed to open about dialog: "_s,
                                              Opening::RunUnparented),
                                  {u"about"_s})},
                  [] {
                      // The inner lambda captures nothing and takes its parent from the context of
                      // each call, so it stays valid after registration ends.
                      return function_tool([](const ToolContext &c) { show_about_dialog(c.parent); });
                  }});
    // Unlike the about box, this one names `credits_window` and leaves the opening mode at the
    // default.
    registry.add({u"CreditsScript"_s,
                  u"Credits"_s,
                  {with_assistant(menu_launch(u"open_credits"_s, u"Credits"_s, u"View Credits"_s,
                                              LaunchPlace::HelpMenu, 110, u"credits_window"_s,
                                              u"Failed to open credits: "_s),
                                  {u"credits"_s})},
                  window_on_context<CreditsScript>()});
}

} // namespace orvane
