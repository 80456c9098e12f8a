/*
 * Adds three tools to the registry, each as one entry that joins a key, a title, the way to launch
 * it with its assistant phrases, and a factory for its window. The factories are handed over
 * uncalled, so a window is built when its factory runs, not by the code here.
 */
#include "tools/output_tools.h"

#include "platform/tool_registry.h"
#include "tools/bible_pdf_printer.h"
#include "tools/parallel_bible.h"
#include "tools/word_count_gui.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane {

void register_output_tools(ToolRegistry &registry)
{
    // Opened through parallel_main instead of straight from a class, because that function first
    // loads the KJV and can refuse to open. The other two windows are named as types to
    // window_on_context.
    registry.add({u"parallel_main"_s,
                  u"Talvo Parallel Bible"_s,
                  {with_assistant(module_launch(u"parallel"_s, u"Parallel Bible"_s, 10,
                                                u"parallel_window"_s, Opening::SingleWindow),
                                  {u"parallel"_s, u"compare"_s, u"side by side"_s})},
                  [] { return window_tool(parallel_main); }});
    registry.add({u"BiblePDFPrinter"_s,
                  u"Bible PDF Printer"_s,
                  {with_assistant(menu_launch(u"open_pdf_printer"_s, u"Print to PDF"_s,
                                              u"Print Bible to PDF"_s, LaunchPlace::FileMenu, 100,
                                              u"pdf_window"_s, u"Failed to open PDF printer: "_s),
                                  {u"pdf"_s, u"print to pdf"_s}, u"PDF Printer"_s)},
                  window_on_context<BiblePDFPrinter>()});
    registry.add({u"WordCountGUI"_s,
                  u"Bible Word Counter"_s,
                  {with_assistant(menu_launch(u"open_word_counter"_s, u"Word Counter"_s,
                                              u"Count words in Bible verses"_s,
                                              LaunchPlace::FileMenu, 110, u"word_counter_window"_s,
                                              u"Failed to open word counter: "_s),
                                  {u"word counter"_s})},
                  window_on_context<WordCountGUI>()});
}

} // namespace orvane
