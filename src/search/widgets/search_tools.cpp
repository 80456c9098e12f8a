/*
 * Registers the search window as a tool: a Tools-menu entry, widened with assistant phrases and a
 * shortcut, plus a factory that builds the window from whatever context it is handed.
 */
#include "search/widgets/search_tools.h"

#include "platform/tool_registry.h"
#include "search/search_settings.h"
#include "search/widgets/compare_window.h"
#include "search/widgets/search_all_window.h"

using namespace Qt::StringLiterals;

namespace orvane {

void register_search_tools(ToolRegistry &registry)
{
    LaunchRow search = with_assistant(
        menu_launch(u"open_search_all"_s, u"Search All Versions..."_s,
                    u"Search every installed version"_s, LaunchPlace::ToolsMenu, 10,
                    u"search_all_window"_s, u"Failed to open search: "_s, Opening::SingleWindow),
        {u"search all"_s, u"search all versions"_s, u"search everything"_s});
    search.shortcut = QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F);
    registry.add({u"SearchAllWindow"_s, SEARCH_ALL_TITLE.toString(), {search}, [] {
                      return window_tool([](const ToolContext &c) -> QWidget * {
                          // Only the context is passed, so the window uses the program's own
                          // folder, index and settings, and has no Qt parent to delete it.
                          return new SearchAllWindow(c);
                      });
                  }});
}

} // namespace orvane
