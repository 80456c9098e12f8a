/*
 * Registers the windows for personal study records and opens those that need their data read
 * first. For the course tracker, Jotwell and the reading plan, an open function reads the data,
 * then either builds the window on it or returns a refusal with the reason, so no window is made
 * on data that could not be read. The other tools are registered through window_on_context and
 * have no such step here.
 */
#include "records/widgets/records_tools.h"

#include "platform/tool_registry.h"
#include "records/widgets/bookmark_manager.h"
#include "records/widgets/course_tracker.h"
#include "records/widgets/highlight_viewer.h"
#include "records/widgets/memorization_trainer.h"
#include "records/widgets/note_app.h"
#include "records/widgets/reading_plan_window.h"
#include "records/widgets/study_journal.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

// A window that cannot open on its file says so as any failure to open it is said.
const QString course_failure = u"Failed to open course tracker: "_s;
// Ends in a colon and a space because failed() puts the error straight after it. The same constant
// goes to menu_launch below, so the wording cannot drift apart.
const QString jotwell_failure = u"Failed to open jotwell: "_s;
const QString reading_plan_failure = u"Failed to open reading plan: "_s;

// Joins the two parts as they are: "Failed to open jotwell: " and "no access" give "Failed to open
// jotwell: no access".
Refusal failed(const QString &failure, const QString &error)
{
    return {u"Error"_s, failure + error, Refusal::Critical};
}

// The tracking data is opened first and moved into the window, which is created only when there is
// something to move.
QWidget *open_course_tracker(const ToolContext &context)
{
    QString error;
    std::optional<CourseTracking> tracking = open_course_tracking(&error);
    if (!tracking)
        return refuse(context, failed(course_failure, error));
    return new CourseTrackerApp(context, std::move(*tracking));
}

QWidget *open_jotwell(const ToolContext &context)
{
    const NotesFile file = read_notes_file();
    // Here the result is a plain struct, not an optional, so the flag has to be tested; error is
    // used as the message only when it is set.
    if (file.note_error)
        return refuse(context, failed(jotwell_failure, file.error));
    return new NoteApp(context, file);
}

// The version from the context may be empty, as the reading step then falls back to KJV. That step
// also builds the plan, which is moved along with the rest to spare a copy.
QWidget *open_reading_plan(const ToolContext &context)
{
    QString error;
    std::optional<ReadingPlanStart> start = read_reading_plan_start(context.version, &error);
    if (!start)
        return refuse(context, failed(reading_plan_failure, error));
    return new ReadingPlanWindow(context, std::move(*start));
}

} // namespace

// Each entry gives a name, a title, its launches and a way to make the tool. The lambdas call
// window_tool when the tool is asked for, so registering these entries reads none of their data.
void register_records_tools(ToolRegistry &registry)
{
    // Shared by the six launches below, which all belong in the same menu.
    constexpr LaunchPlace tools = LaunchPlace::ToolsMenu;
    registry.add({u"CourseTrackerApp"_s,
                  u"Orvane Course Tracker"_s,
                  {with_assistant(menu_launch(u"open_course_tracker"_s, u"Course Tracker"_s,
                                              u"Open Course Tracker"_s, tools, 100,
                                              u"course_tracker_window"_s, course_failure),
                                  {u"course"_s, u"courses"_s, u"tracker"_s, u"course tracker"_s})},
                  [] { return window_tool(open_course_tracker); }});
    registry.add({u"NoteApp"_s,
                  u"Jotwell"_s,
                  {with_assistant(menu_launch(u"open_jotwell"_s, u"Jotwell"_s, u"Open Jotwell"_s,
                                              tools, 110, u"jotwell_window"_s, jotwell_failure),
                                  {u"jotwell"_s, u"notes"_s, u"notebook"_s, u"journal notes"_s})},
                  [] { return window_tool(open_jotwell); }});
    // The window title is the longer "Reading Plan Scheduler", while the launch itself is labelled
    // "Reading Plan".
    registry.add({u"ReadingPlanWindow"_s,
                  u"Reading Plan Scheduler"_s,
                  {with_assistant(menu_launch(u"open_reading_plan"_s, u"Reading Plan"_s,
                                              u"Open Reading Plan Scheduler"_s, tools, 200,
                                              u"reading_plan_window"_s, reading_plan_failure),
                                  {u"plan"_s, u"reading"_s, u"reading plan"_s})},
                  [] { return window_tool(open_reading_plan); }});
    // The failure text stands in place from here on, since no open function above needs to share
    // it.
    registry.add({u"BookmarkManager"_s,
                  u"Bookmarks and Favorites"_s,
                  {with_assistant(menu_launch(u"open_bookmarks"_s, u"Bookmarks"_s,
                                              u"Open Bookmarks Manager"_s, tools, 220,
                                              u"bookmarks_window"_s,
                                              u"Failed to open bookmarks: "_s),
                                  {u"bookmarks"_s, u"bookmark"_s, u"favorites"_s, u"saved"_s})},
                  window_on_context<BookmarkManager>()});
    // The bare word "journal" belongs to this tool and Jotwell takes "journal notes". No phrase is
    // listed for two tools, and a new one should keep it so.
    registry.add({u"StudyJournal"_s,
                  u"Study Journal and Devotionals"_s,
                  {with_assistant(menu_launch(u"open_study_journal"_s, u"Study Journal"_s,
                                              u"Open Study Journal"_s, tools, 230,
                                              u"journal_window"_s,
                                              u"Failed to open study journal: "_s),
                                  {u"study journal"_s, u"journal"_s, u"diary"_s})},
                  window_on_context<StudyJournal>()});
    registry.add({u"MemorizationTrainer"_s,
                  u"Verse Memorization Trainer"_s,
                  {with_assistant(menu_launch(u"open_memorization_trainer"_s,
                                              u"Memorization Trainer"_s,
                                              u"Open Verse Memorization Trainer"_s, tools, 240,
                                              u"memorization_window"_s,
                                              u"Failed to open memorization trainer: "_s),
                                  {u"memorization"_s, u"memorize"_s, u"memory"_s,
                                   u"flashcards"_s})},
                  window_on_context<MemorizationTrainer>()});
    // No menu opens it; the registry lets the smoke test and the stand-alone program reach it.
    registry.add({u"HighlightViewer"_s, u"Highlighted Bookmarks Viewer"_s, {}, window_on_context<HighlightViewer>()});
}

} // namespace orvane
