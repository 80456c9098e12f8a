/*
 * Turns a key from the module bar or the menus into an open tool. The key selects a row of two
 * constant tables, the row's `opening` selects how the tool starts, and the registry supplies the
 * code for it. Windows go into child_windows, the set used for closing and deleting, and those
 * opened from a row that names a member are also kept in tool_windows, so that a single-window
 * tool can be found again. close_all only asks windows to close; the destructor deletes the
 * registered ones that remain.
 */
#include "app/tool_launcher.h"

#include "common/app_paths.h"
#include "common/ui/dialogs.h"

#include <QList>
#include <QWidget>

#include <algorithm>
#include <array>
#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

// Each row follows the field order of Launch. The array size must match the number of rows: one
// row too many does not compile, while one too few leaves a blank Launch at the end. `failure` is
// empty in all of these rows, so open() shows no message when such a tool throws; the quiz reports
// through open_quiz instead.
constexpr std::array<Launch, 12> module_bar = {{
    {u"trivia", u"Bible Trivia", {}, u"TriviaGUI", u"trivia_window", Opening::NewWindow, {}},
    {u"visual", u"Bible Visual Guide", {}, u"bible_visual_guide_gui", {}, Opening::RunFunction, {}},
    {u"topical", u"Topical Bible", {}, u"BibleTopical", u"topical_window", Opening::NewWindow, {}},
    {u"concordance",
     u"Bible Concordance",
     {},
     u"BibleConcordance",
     u"concordance_window",
     Opening::NewWindow,
     {}},
    {u"subject",
     u"Subject Bible Index",
     {},
     u"BibleSubjectIndex",
     u"subject_window",
     Opening::NewWindow,
     {}},
    {u"dictionary",
     u"Bible Dictionary",
     {},
     u"BibleDictionary",
     u"dictionary_window",
     Opening::NewWindow,
     {}},
    {u"commentary",
     u"Bible Commentary",
     {},
     u"HTMLViewer",
     u"commentary_window",
     Opening::NewWindow,
     {}},
    {u"mp3", u"Bible MP3", {}, u"BibleMediaPlayer", u"mp3_window", Opening::NewWindow, {}},
    {u"quiz", u"Bible Quiz", {}, u"QuizApp", u"quiz_window", Opening::Quiz, {}},
    {u"parallel",
     u"Parallel Bible",
     {},
     u"parallel_main",
     u"parallel_window",
     Opening::SingleWindow,
     {}},
    {u"strongsgreek",
     u"Strong's Greek",
     {},
     u"StrongsGreek",
     u"strongsgreek_window",
     Opening::SingleWindow,
     {}},
    {u"strongshebrew",
     u"Strong's Hebrew",
     {},
     u"BibleApp",
     u"strongshebrew_window",
     Opening::SingleWindow,
     {}},
}};

// Keys must differ from those of the module bar as well, because find_launch stops at its first
// match. The `tool` text must equal a name in the registry, or the entry does nothing when chosen.
// Rows that run a function have an empty `member`, since the launcher gets no window back to keep.
constexpr std::array<Launch, 15> menus = {{
    {u"open_pdf_printer", u"Print to PDF", u"Print Bible to PDF", u"BiblePDFPrinter", u"pdf_window",
     Opening::NewWindow, u"Failed to open PDF printer: "},
    {u"open_word_counter", u"Word Counter", u"Count words in Bible verses", u"WordCountGUI",
     u"word_counter_window", Opening::NewWindow, u"Failed to open word counter: "},
    {u"open_course_tracker", u"Course Tracker", u"Open Course Tracker", u"CourseTrackerApp",
     u"course_tracker_window", Opening::NewWindow, u"Failed to open course tracker: "},
    {u"open_jotwell", u"Jotwell", u"Open Jotwell", u"NoteApp", u"jotwell_window",
     Opening::NewWindow, u"Failed to open jotwell: "},
    {u"open_reading_plan", u"Reading Plan", u"Open Reading Plan Scheduler", u"ReadingPlanWindow",
     u"reading_plan_window", Opening::NewWindow, u"Failed to open reading plan: "},
    {u"open_cross_reference", u"Cross References", u"Open Cross Reference Explorer",
     u"CrossReferenceExplorer", u"crossref_window", Opening::NewWindow,
     u"Failed to open cross references: "},
    {u"open_bookmarks", u"Bookmarks", u"Open Bookmarks Manager", u"BookmarkManager",
     u"bookmarks_window", Opening::NewWindow, u"Failed to open bookmarks: "},
    {u"open_study_journal", u"Study Journal", u"Open Study Journal", u"StudyJournal",
     u"journal_window", Opening::NewWindow, u"Failed to open study journal: "},
    {u"open_memorization_trainer", u"Memorization Trainer", u"Open Verse Memorization Trainer",
     u"MemorizationTrainer", u"memorization_window", Opening::NewWindow,
     u"Failed to open memorization trainer: "},
    {u"open_random_bible_generator", u"Random Bible Generator", u"Open Sortivo",
     u"RandomBibleGenerator", u"random_bible_window", Opening::NewWindow,
     u"Failed to open random Bible generator: "},
    {u"backup_user_data",
     u"Backup User Data...",
     u"Backup all user data to a file",
     u"backup_user_data",
     {},
     Opening::RunFunction,
     {}},
    {u"restore_user_data",
     u"Restore User Data...",
     u"Restore user data from a backup file",
     u"restore_user_data",
     {},
     Opening::RunFunction,
     {}},
    {u"open_chatbot",
     u"Bible Assistant",
     u"Open Bible Assistant",
     u"assistant",
     u"assistant_dialog",
     Opening::SingleWindow,
     {}},
    {u"open_about",
     u"About",
     u"About this application",
     u"show_about_dialog",
     {},
     Opening::RunUnparented,
     u"Failed to open about dialog: "},
    {u"open_credits", u"Credits", u"View Credits", u"CreditsScript", u"credits_window",
     Opening::NewWindow, u"Failed to open credits: "},
}};

// The bytes of what() are read as UTF-8, so a message in another encoding would show wrong
// characters.
QString error_text(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

} // namespace

// The span views a constant with static storage, so it and the pointers find_launch returns stay
// valid for the whole run.
std::span<const Launch> module_bar_launches()
{
    return module_bar;
}

std::span<const Launch> menu_launches()
{
    return menus;
}

// The module bar is searched before the menus: "quiz" matches in the first table, while
// "open_about" reaches the end of the first and matches in the second.
const Launch *find_launch(QStringView key)
{
    for (const std::span<const Launch> table : {module_bar_launches(), menu_launches()}) {
        const auto found = std::find_if(table.begin(), table.end(),
                                        [key](const Launch &launch) { return launch.key == key; });
        if (found != table.end())
            return &*found;
    }
    return nullptr;
}

ToolLauncher::ToolLauncher(QWidget *host_window, std::function<ToolContext()> context)
    : host(host_window), make_context(std::move(context))
{}

ToolLauncher::~ToolLauncher()
{
    // A window may own another registered one, so each is checked again just before it goes.
    QList<QPointer<QWidget>> windows;
    // The QPointers turn null when their window is destroyed, which covers a window deleted by its
    // owner earlier in the loop below; deleting null does nothing.
    for (QWidget *window : std::as_const(child_windows))
        windows.append(window);
    // Emptied first, so the `destroyed` handlers that fire during the deletions find nothing left
    // to remove.
    child_windows.clear();
    for (const QPointer<QWidget> &window : std::as_const(windows))
        delete window.data();
}

void ToolLauncher::open(QStringView key)
{
    if (const Launch *launch = find_launch(key))
        open(*launch);
}

void ToolLauncher::open(const Launch &launch)
{
    // Handled outside the switch because the quiz must read its questions before a window can be
    // made, and it words its own error messages.
    if (launch.opening == Opening::Quiz) {
        open_quiz(launch);
        return;
    }
    try {
        const QString tool = launch.tool.toString();
        switch (launch.opening) {
        case Opening::RunFunction:
            run_function(tool, make_context());
            break;
        case Opening::RunUnparented: {
            ToolContext context = make_context();
            // Only this copy of the context loses its parent; an error box still appears over
            // `host`.
            context.parent = nullptr;
            run_function(tool, context);
            break;
        }
        case Opening::SingleWindow:
            // Visibility decides, not existence. A kept window that was closed but not destroyed
            // is hidden, so a new one is opened and takes its place under `member`, while the old
            // one stays registered until it is destroyed.
            if (QWidget *existing = kept_window(launch.member.toString());
                existing && existing->isVisible()) {
                existing->raise();
                existing->activateWindow();
                break;
            }
            open_window(launch, make_context());
            break;
        // Quiz has already returned above; its label here makes the switch cover every Opening
        // value.
        case Opening::NewWindow:
        case Opening::Quiz:
            open_window(launch, make_context());
            break;
        }
    } catch (const std::exception &error) {
        // Without a message of its own the failure is the tool's, and the reader stays usable.
        if (!launch.failure.isEmpty())
            dialogs().critical(host, u"Error"_s, launch.failure.toString() + error_text(error));
    }
}

// Two registry tools take part: "parse_xml" reads the question file, then the launch's own tool
// makes the window, with the questions passed in `context.input`. If the reader tool is not
// registered or has no read function, nothing happens. An exception from the reading or from the
// window ends in the same "Failed to load quiz" message.
void ToolLauncher::open_quiz(const Launch &launch)
{
    const ToolEntry *reader = tools.lazy_import(u"parse_xml"_s);
    if (!reader || !reader->read)
        return;
    try {
        const ToolData questions = reader->read(app_file(u"quiz.xml"_s));
        if (questions.count <= 0) {
            dialogs().warning(host, u"No Questions"_s, u"No valid questions found for the quiz."_s);
            return;
        }
        ToolContext context = make_context();
        context.input = questions.value;
        open_window(launch, std::move(context));
    } catch (const std::exception &error) {
        dialogs().critical(host, u"Error"_s, u"Failed to load quiz: "_s + error_text(error));
    }
}

// Returns nullptr when the tool is unknown, is not a window tool or declines by returning no
// window; in those cases nothing is kept or registered. Exceptions pass through to open() or
// open_quiz, which report them.
QWidget *ToolLauncher::open_window(const Launch &launch, ToolContext context)
{
    const ToolEntry *entry = tools.lazy_import(launch.tool.toString());
    if (!entry || !entry->create_window)
        return nullptr;
    QWidget *window = entry->create_window(context);
    if (!window)
        return nullptr;
    // Replaces the older window of this kind in the hash only. For example, a second "trivia"
    // launch makes trivia_window point to the new window, while both remain in child_windows for
    // close_all.
    if (!launch.member.isEmpty())
        tool_windows.insert(launch.member.toString(), window);
    // Registered before it is shown, so the window is already tracked and barred from keeping the
    // process alive when it appears.
    register_window(window);
    window->show();
    return window;
}

// Unlike open_window, this leaves tool_windows alone: kept_window does not find the window, and a
// SingleWindow launch does not raise it. close_all still reaches it through child_windows.
QWidget *ToolLauncher::open_tool_window(const QString &tool)
{
    const ToolEntry *entry = tools.lazy_import(tool);
    if (!entry || !entry->create_window)
        return nullptr;
    QWidget *window = entry->create_window(make_context());
    if (!window)
        return nullptr;
    register_window(window);
    window->show();
    return window;
}

// A name that is unknown or has no run function is passed over silently.
void ToolLauncher::run_function(const QString &tool, const ToolContext &context)
{
    const ToolEntry *entry = tools.lazy_import(tool);
    if (entry && entry->run)
        entry->run(context);
}

void ToolLauncher::register_window(QWidget *window)
{
    // The duplicate check also keeps a window from getting a second `destroyed` connection.
    if (!window || child_windows.contains(window))
        return;
    child_windows.insert(window);
    // Tool windows never keep the process alive once the reader has closed.
    window->setAttribute(Qt::WA_QuitOnClose, false);
    // A window that deleted itself can no longer be closed; forget it rather than dangle.
    QObject::connect(window, &QObject::destroyed, &connections,
                     [this, window] { child_windows.remove(window); });
}

void ToolLauncher::close_all()
{
    // A window that refuses to close, or fails while closing, must not keep the reader open.
    const auto close_quietly = [](QWidget *window) {
        try {
            if (window)
                window->close();
        } catch (...) {
        }
    };
    // A copy is needed because closing a window can destroy it or others, and their `destroyed`
    // handlers then change child_windows during the loop.
    const QList<QWidget *> registered = child_windows.values();
    for (QWidget *window : registered) {
        // Looked up by address before use: a window destroyed by an earlier close has left the
        // set, and its pointer in the copy must not be followed.
        if (child_windows.contains(window))
            close_quietly(window);
    }
    for (const QPointer<QWidget> &window : std::as_const(tool_windows))
        close_quietly(window.data());
    // Only a guide that was opened can be open.
    if (tools.is_loaded(u"bible_visual_guide_gui"_s)) {
        // The context is also built inside the try, so a failure there cannot stop the reader from
        // closing either.
        try {
            run_function(u"close_visual_window"_s, make_context());
        } catch (...) {
        }
    }
}

} // namespace orvane
