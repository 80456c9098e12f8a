/*
 * Registers the reference windows and the visual guide with the tool registry. Each registration
 * pairs a key, a title and a launch description with a provider, a callable that makes the tool's
 * entry when it is run, so registering opens no window itself. Most providers come from made_by
 * around an open function; the visual guide builds its entry by hand to add a close action, and
 * the cross reference explorer is named by its class.
 */
#include "reference/reference_tools.h"

#include "platform/tool_registry.h"
#include "reference/bible_dictionary.h"
#include "reference/bible_topical.h"
#include "reference/concordance.h"
#include "reference/cross_reference_explorer.h"
#include "reference/html_viewer.h"
#include "reference/lexicon_window.h"
#include "reference/trivia_gui.h"
#include "reference/visual_guide.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

// A tool made by a function of its own, which declines to open when its data cannot be read.
ToolProvider made_by(QWidget *(*open)(const ToolContext &))
{
    // The function pointer is captured by value, so the provider stays usable after made_by
    // returns. The open function is only handed on here, not called.
    return [open] { return window_tool(open); };
}

} // namespace

// The registry is taken by reference and filled in place; the lambdas passed to it capture nothing
// from this function, so they do not depend on its locals.
void register_reference_tools(ToolRegistry &registry)
{
    // The third argument is a braced list, here with a single launch. with_assistant wraps that
    // launch together with the phrases that belong to it, so a new phrase goes in the inner list
    // and not beside the launch.
    registry.add({u"TriviaGUI"_s,
                  u"Talvo Bible Trivia"_s,
                  {with_assistant(module_launch(u"trivia"_s, u"Bible Trivia"_s, 1, u"trivia_window"_s),
                                  {u"trivia"_s, u"game"_s})},
                  made_by(open_trivia)});
    // The guide runs its own window until it closes; the reader closes it when it closes itself.
    registry.add({u"bible_visual_guide_gui"_s,
                  u"Talvo Visual Bible"_s,
                  {with_assistant(module_launch(u"visual"_s, u"Bible Visual Guide"_s, 2, {},
                                                Opening::RunFunction),
                                  {u"visual"_s, u"guide"_s, u"visual guide"_s})},
                  [] {
                      // The guide's function takes no arguments, so the lambda accepts the context
                      // and ignores it. Its launch above differs to match: it asks for
                      // Opening::RunFunction and passes empty braces where the other module
                      // launches give a window name.
                      ToolEntry entry =
                          function_tool([](const ToolContext &) { bible_visual_guide_gui(); });
                      // The close action is set on the finished entry, which is why this provider
                      // is written out instead of going through made_by.
                      entry.close = close_visual_window;
                      return entry;
                  }});
    registry.add({u"BibleTopical"_s,
                  u"Talvo Topical Bible"_s,
                  {with_assistant(
                      module_launch(u"topical"_s, u"Topical Bible"_s, 3, u"topical_window"_s),
                      {u"topical"_s, u"topics"_s, u"topic index"_s})},
                  made_by(open_topical_bible)});
    registry.add({u"BibleConcordance"_s,
                  u"Talvo Bible Concordance"_s,
                  {with_assistant(module_launch(u"concordance"_s, u"Bible Concordance"_s, 4,
                                                u"concordance_window"_s),
                                  {u"concordance"_s, u"index"_s, u"word index"_s})},
                  made_by(open_concordance)});
    registry.add({u"BibleSubjectIndex"_s,
                  u"Talvo Subject Index Bible"_s,
                  {with_assistant(module_launch(u"subject"_s, u"Subject Bible Index"_s, 5,
                                                u"subject_window"_s),
                                  {u"subject"_s, u"subjects"_s, u"subject index"_s})},
                  made_by(open_subject_index)});
    registry.add({u"BibleDictionary"_s,
                  u"Talvo Bible Dictionary"_s,
                  {with_assistant(module_launch(u"dictionary"_s, u"Bible Dictionary"_s, 6,
                                                u"dictionary_window"_s),
                                  {u"dictionary"_s, u"define"_s, u"definitions"_s})},
                  made_by(open_bible_dictionary)});
    registry.add({u"HTMLViewer"_s,
                  u"Bible Commentary by Wendrath | Orvane"_s,
                  {with_assistant(module_launch(u"commentary"_s, u"Bible Commentary"_s, 7,
                                                u"commentary_window"_s),
                                  {u"commentary"_s, u"commentaries"_s, u"commentary notes"_s})},
                  made_by(open_html_viewer)});
    // Both lexicons ask for Opening::SingleWindow, unlike the other module launches here. Their
    // open functions return nullptr when the lexicon's file is missing or unreadable, so the
    // provider has to be one that accepts a window not being made.
    registry.add({u"StrongsGreek"_s,
                  u"Strong's Greek | Orvane"_s,
                  {with_assistant(module_launch(u"strongsgreek"_s, u"Strong's Greek"_s, 11,
                                                u"strongsgreek_window"_s, Opening::SingleWindow),
                                  {u"strongs greek"_s, u"greek"_s})},
                  made_by(open_strongs_greek)});
    // The key is the name of the Hebrew window's class, which says nothing of Hebrew; the title,
    // the launch and the open function identify the tool.
    registry.add({u"BibleApp"_s,
                  u"Strong's Hebrew | Orvane"_s,
                  {with_assistant(module_launch(u"strongshebrew"_s, u"Strong's Hebrew"_s, 12,
                                                u"strongshebrew_window"_s, Opening::SingleWindow),
                                  {u"strongs hebrew"_s, u"hebrew"_s})},
                  made_by(open_strongs_hebrew)});
    // This tool is launched from a menu, so it uses menu_launch, which also takes the menu text,
    // the place and the start of a failure message. The provider is made from the window class
    // itself, with no open function in between.
    registry.add({u"CrossReferenceExplorer"_s,
                  u"Cross Reference Explorer"_s,
                  {with_assistant(menu_launch(u"open_cross_reference"_s, u"Cross References"_s,
                                              u"Open Cross Reference Explorer"_s,
                                              LaunchPlace::ToolsMenu, 210, u"crossref_window"_s,
                                              u"Failed to open cross references: "_s),
                                  {u"cross reference"_s, u"cross references"_s, u"crossref"_s,
                                   u"xref"_s})},
                  window_on_context<CrossReferenceExplorer>()});
}

} // namespace orvane
