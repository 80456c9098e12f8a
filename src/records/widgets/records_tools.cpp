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

} // namespace

void register_records_tools(ToolRegistry &registry)
{
    constexpr LaunchPlace tools = LaunchPlace::ToolsMenu;
    registry.add({u"CourseTrackerApp"_s,
                  u"Orvane Course Tracker"_s,
                  {with_assistant(menu_launch(u"open_course_tracker"_s, u"Course Tracker"_s,
                                              u"Open Course Tracker"_s, tools, 100,
                                              u"course_tracker_window"_s,
                                              u"Failed to open course tracker: "_s),
                                  {u"course"_s, u"courses"_s, u"tracker"_s, u"course tracker"_s})},
                  window_on_context<CourseTrackerApp>()});
    registry.add({u"NoteApp"_s,
                  u"Jotwell"_s,
                  {with_assistant(menu_launch(u"open_jotwell"_s, u"Jotwell"_s, u"Open Jotwell"_s,
                                              tools, 110, u"jotwell_window"_s,
                                              u"Failed to open jotwell: "_s),
                                  {u"jotwell"_s, u"notes"_s, u"notebook"_s, u"journal notes"_s})},
                  window_on_context<NoteApp>()});
    registry.add({u"ReadingPlanWindow"_s,
                  u"Reading Plan Scheduler"_s,
                  {with_assistant(menu_launch(u"open_reading_plan"_s, u"Reading Plan"_s,
                                              u"Open Reading Plan Scheduler"_s, tools, 200,
                                              u"reading_plan_window"_s,
                                              u"Failed to open reading plan: "_s),
                                  {u"plan"_s, u"reading"_s, u"reading plan"_s})},
                  window_on_context<ReadingPlanWindow>()});
    registry.add({u"BookmarkManager"_s,
                  u"Bookmarks and Favorites"_s,
                  {with_assistant(menu_launch(u"open_bookmarks"_s, u"Bookmarks"_s,
                                              u"Open Bookmarks Manager"_s, tools, 220,
                                              u"bookmarks_window"_s,
                                              u"Failed to open bookmarks: "_s),
                                  {u"bookmarks"_s, u"bookmark"_s, u"favorites"_s, u"saved"_s})},
                  window_on_context<BookmarkManager>()});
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
