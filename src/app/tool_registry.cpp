/*
 * Maps tool names to providers and builds each tool's entry when it is first asked for.
 * register_builtin_tools fills the table with lambdas, which costs little at start because no
 * provider runs there. lazy_import later calls the provider and stores the ToolEntry, so further
 * requests reuse it. An entry offers a window factory, a function to run or a file reader, and
 * ToolLauncher checks that the one it needs is present before calling it.
 */
#include "app/tool_registry.h"

#include "reader/widgets/assistant_host.h"
#include "app/backup_actions.h"
#include "reader/widgets/bible_assistant.h"
#include "help/about_dialog.h"
#include "help/credits_script.h"
#include "media/widgets/media_tools.h"
#include "records/widgets/bookmark_manager.h"
#include "records/widgets/course_tracker.h"
#include "records/widgets/highlight_viewer.h"
#include "records/widgets/memorization_trainer.h"
#include "records/widgets/note_app.h"
#include "records/widgets/reading_plan_window.h"
#include "records/widgets/study_journal.h"
#include "reference/bible_dictionary.h"
#include "reference/bible_topical.h"
#include "reference/concordance.h"
#include "reference/cross_reference_explorer.h"
#include "reference/html_viewer.h"
#include "reference/lexicon_window.h"
#include "reference/trivia_gui.h"
#include "reference/visual_guide.h"
#include "tools/bible_pdf_printer.h"
#include "tools/parallel_bible.h"
#include "tools/word_count_gui.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane {

// Adding a name again replaces its provider and drops the entry already built, so the next
// lazy_import calls the new provider. Pointers that lazy_import returned earlier for that name
// must not be used afterwards.
void ToolRegistry::add(const QString &name, ToolProvider provider)
{
    tools[name] = Tool{std::move(provider), std::nullopt};
}

// Returns nullptr for an unknown name or an empty provider. If the provider throws, the exception
// reaches the caller and `entry` stays empty, so the next request tries again.
const ToolEntry *ToolRegistry::lazy_import(const QString &name)
{
    const auto found = tools.find(name);
    if (found == tools.end() || !found->second.provider)
        return nullptr;
    Tool &tool = found->second;
    if (!tool.entry)
        tool.entry = tool.provider();
    // Points into the table itself; the caller does not own the entry.
    return &*tool.entry;
}

// Tells only that the name was added; unlike lazy_import it does not build the entry.
bool ToolRegistry::contains(const QString &name) const
{
    return tools.contains(name);
}

QStringList ToolRegistry::names() const
{
    QStringList all;
    // size() is unsigned while Qt containers count in the signed qsizetype, hence the cast.
    all.reserve(qsizetype(tools.size()));
    for (const auto &[name, tool] : tools)
        all.append(name);
    return all;
}

// True only once lazy_import has built the entry. ToolLauncher::close_all relies on this to learn
// whether the visual guide was ever requested, without loading it by asking.
bool ToolRegistry::is_loaded(const QString &name) const
{
    const auto found = tools.find(name);
    return found != tools.end() && found->second.entry.has_value();
}

// Each registration has two layers. The outer lambda is the provider and runs once, to make the
// entry; the inner one runs at every request and gets the context of that moment. The names are
// matched as exact text against Launch::tool and the names used in ToolLauncher, so renaming a
// tool means changing both places.
void register_builtin_tools(ToolRegistry &registry)
{
    // One line a tool; a tool's code runs at its first request only.
    registry.add(u"BibleConcordance"_s, [] {
        return window_tool([](const ToolContext &) { return open_concordance(); });
    });
    registry.add(u"BibleSubjectIndex"_s, [] {
        return window_tool([](const ToolContext &) { return open_subject_index(); });
    });
    registry.add(u"ReadingPlanWindow"_s, [] {
        return window_tool([](const ToolContext &c) -> QWidget * {
            return new ReadingPlanWindow(c.open_reference, c.version);
        });
    });
    registry.add(u"StudyJournal"_s, [] {
        return window_tool(
            [](const ToolContext &c) -> QWidget * { return new StudyJournal(c.open_reference); });
    });
    registry.add(u"CourseTrackerApp"_s, [] {
        return window_tool([](const ToolContext &c) -> QWidget * {
            return new CourseTrackerApp(c.open_reference);
        });
    });
    // No menu opens it; the registry lets the smoke test and the stand-alone program reach it.
    registry.add(u"HighlightViewer"_s, [] {
        return window_tool([](const ToolContext &) -> QWidget * { return new HighlightViewer; });
    });
    // The dialog needs its parent as an AssistantHost too. The cast gives null when there is no
    // parent or it does not implement that interface; the factory then returns nullptr, which
    // open_window takes as the tool declining.
    registry.add(u"assistant"_s, [] {
        return window_tool([](const ToolContext &c) -> QWidget * {
            auto *host = dynamic_cast<AssistantHost *>(c.parent);
            return host ? new BibleAssistantDialog(c.parent, *host) : nullptr;
        });
    });
    registry.add(u"backup_user_data"_s, [] {
        return function_tool([](const ToolContext &c) { backup_user_data(c.parent); });
    });
    registry.add(u"restore_user_data"_s, [] {
        return function_tool([](const ToolContext &c) { restore_user_data(c.parent); });
    });
    registry.add(u"StrongsGreek"_s, [] {
        return window_tool([](const ToolContext &) { return open_strongs_greek(); });
    });
    registry.add(u"BibleApp"_s, [] {
        return window_tool([](const ToolContext &) { return open_strongs_hebrew(); });
    });
    registry.add(u"CrossReferenceExplorer"_s, [] {
        return window_tool([](const ToolContext &c) -> QWidget * {
            return new CrossReferenceExplorer(c.open_reference, c.version);
        });
    });
    registry.add(u"bible_visual_guide_gui"_s, [] {
        return function_tool([](const ToolContext &) { bible_visual_guide_gui(); });
    });
    // A separate name from the guide itself: close_all checks whether "bible_visual_guide_gui" is
    // loaded, then runs this one.
    registry.add(u"close_visual_window"_s,
                 [] { return function_tool([](const ToolContext &) { close_visual_window(); }); });
    registry.add(u"BibleTopical"_s, [] {
        return window_tool([](const ToolContext &) { return open_topical_bible(); });
    });
    registry.add(u"BibleDictionary"_s, [] {
        return window_tool([](const ToolContext &) { return open_bible_dictionary(); });
    });
    registry.add(u"HTMLViewer"_s, [] {
        return window_tool([](const ToolContext &) { return open_html_viewer(); });
    });
    registry.add(u"TriviaGUI"_s,
                 [] { return window_tool([](const ToolContext &) { return open_trivia(); }); });
    // The menu launch of this tool is RunUnparented, so c.parent is null when it comes from there.
    registry.add(u"show_about_dialog"_s, [] {
        return function_tool([](const ToolContext &c) { show_about_dialog(c.parent); });
    });
    registry.add(u"CreditsScript"_s, [] {
        return window_tool(
            [](const ToolContext &c) -> QWidget * { return new CreditsScript(c.parent); });
    });
    registry.add(u"BookmarkManager"_s, [] {
        return window_tool(
            [](const ToolContext &c) -> QWidget * { return new BookmarkManager(c); });
    });
    registry.add(u"NoteApp"_s, [] {
        return window_tool([](const ToolContext &c) -> QWidget * { return new NoteApp(c); });
    });
    registry.add(u"MemorizationTrainer"_s, [] {
        return window_tool(
            [](const ToolContext &c) -> QWidget * { return new MemorizationTrainer(c); });
    });
    // parallel_main is itself the window factory, so it needs no lambda around it.
    registry.add(u"parallel_main"_s, [] { return window_tool(parallel_main); });
    registry.add(u"BiblePDFPrinter"_s, [] {
        return window_tool(
            [](const ToolContext &c) -> QWidget * { return new BiblePDFPrinter(c); });
    });
    registry.add(u"WordCountGUI"_s, [] {
        return window_tool([](const ToolContext &c) -> QWidget * { return new WordCountGUI(c); });
    });
    // The media tools: the MP3 player, the quiz (its question reader first), Sortivo.
    registry.add(u"BibleMediaPlayer"_s, [] { return window_tool(open_media_player); });
    // Neither a window nor a function to run: only `read` is set, so open_window and run_function
    // would do nothing with this name. read_quiz_round returns the questions and writes their
    // number through the pointer to data.count; ToolLauncher::open_quiz opens no window when that
    // count is zero or less.
    registry.add(u"parse_xml"_s, [] {
        ToolEntry entry;
        entry.read = [](const QString &path) {
            ToolData data;
            data.value = read_quiz_round(path, &data.count);
            return data;
        };
        return entry;
    });
    // This open_quiz is the free function that makes the window, not the ToolLauncher method of
    // the same name, which prepares the context it receives.
    registry.add(u"QuizApp"_s, [] { return window_tool(open_quiz); });
    registry.add(u"RandomBibleGenerator"_s, [] { return window_tool(open_random_generator); });
}

} // namespace orvane
