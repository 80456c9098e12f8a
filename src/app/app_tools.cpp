/*
 * Fills a tool registry with descriptors, each joining an identifier, a title, launch rows for the
 * menu and a factory for the tool. The public function calls the registering function of each
 * subsystem in turn, then the local one for backup, restore and the assistant. The work itself
 * sits in nested lambdas, which take the parent widget from the ToolContext they are given and not
 * from anything captured at registration.
 */
#include "app/app_tools.h"

#include "reader/widgets/assistant_host.h"
#include "app/backup_actions.h"
#include "reader/widgets/bible_assistant.h"
#include "help/help_tools.h"
#include "media/widgets/media_tools.h"
#include "platform/tool_registry.h"
#include "records/widgets/records_tools.h"
#include "reference/reference_tools.h"
#include "search/widgets/search_tools.h"
#include "tools/output_tools.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

void register_program_tools(ToolRegistry &registry)
{
    constexpr LaunchPlace tools = LaunchPlace::ToolsMenu;
    // Backup and restore speak through the dialog seam only: no window of their own.
    registry.add({u"backup_user_data"_s,
                  {},
                  {menu_launch(u"backup_user_data"_s, u"Backup User Data..."_s,
                               u"Backup all user data to a file"_s, tools, 300, {}, {},
                               Opening::RunFunction)},
                  [] {
                      return function_tool([](const ToolContext &c) { backup_user_data(c.parent); });
                  }});
    registry.add({u"restore_user_data"_s,
                  {},
                  {menu_launch(u"restore_user_data"_s, u"Restore User Data..."_s,
                               u"Restore user data from a backup file"_s, tools, 310, {}, {},
                               Opening::RunFunction)},
                  [] {
                      return function_tool(
                          [](const ToolContext &c) { restore_user_data(c.parent); });
                  }});
    LaunchRow assistant =
        menu_launch(u"open_chatbot"_s, u"Bible Assistant"_s, u"Open Bible Assistant"_s, tools, 400,
                    u"assistant_dialog"_s, {}, Opening::SingleWindow);
    // The shortcut has to be on the row before the descriptor below copies it; a change to this
    // local afterwards would not reach the registry.
    assistant.shortcut = QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B);
    // It works on the reader it is given, and declines without one.
    registry.add({u"assistant"_s, u"Bible Assistant"_s, {assistant}, [] {
                      return window_tool([](const ToolContext &c) -> QWidget * {
                          // The cast goes from the widget to an interface it may also implement.
                          // It gives null both for a null parent and for a widget that is no
                          // AssistantHost, so the two cases share the refusal below.
                          auto *host = dynamic_cast<AssistantHost *>(c.parent);
                          return host ? new BibleAssistantDialog(c, *host) : refuse(c);
                      });
                  }});
}

} // namespace

void register_builtin_tools(ToolRegistry &registry)
{
    register_reference_tools(registry);
    register_records_tools(registry);
    register_output_tools(registry);
    register_media_tools(registry);
    register_help_tools(registry);
    register_search_tools(registry);
    register_program_tools(registry);
}

} // namespace orvane
