// Saves one store's records in a loop through the store's own save code until it is killed,
// reporting each completed save on the standard output ("bookmarks 12"), for the kill test.
// Usage: orvane-save-loop <application directory> <store> <first number>
// The stores and what the number names are listed in kill_stores.h.

#include "common/app_paths.h"
#include "common/preferences_json.h"
#include "kill_stores.h"
#include "media/core/high_scores.h"
#include "media/core/random_verse.h"
#include "records/bookmark_store.h"
#include "records/card_store.h"
#include "records/course_tracking.h"
#include "records/highlights_store.h"
#include "records/journal_store.h"
#include "records/notes_file.h"
#include "records/reading_plan.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

void report(const char *kind, int n)
{
    std::printf("%s %d\n", kind, n);
    std::fflush(stdout);
}

// Calls `save` with first, first + 1, ... until the test kills the process; never outlives a
// test that failed to kill it.
void save_in_a_loop(int first, const std::function<void(int)> &save)
{
    QElapsedTimer alive;
    alive.start();
    for (int n = first; alive.elapsed() < 20000; ++n)
        save(n);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    set_base_path(QString::fromLocal8Bit(argv[1]));
    const QString store = QString::fromLocal8Bit(argv[2]);
    const int first = QByteArray(argv[3]).toInt();

    if (store == STORE_RECORDS) {
        save_in_a_loop(first, [](int n) {
            const QString reference = u"Genesis %1:1"_s.arg(n);
            if (add_bookmarks({reference}).ok())
                report("bookmarks", n);
            if (add_memorization_cards({make_card(reference, u"In the beginning"_s)}).ok())
                report("cards", n);
            Json preferences = Json::object();
            preferences["font_size"] = 8 + n % 40;
            preferences["saved"] = n;
            if (write_preferences_file(preferences_path(), preferences).ok())
                report("preferences", n);
        });
    } else if (store == STORE_NOTES_APPEND) {
        save_in_a_loop(first, [](int n) {
            if (append_note(note_text(n)).ok())
                report("notes", n);
        });
    } else if (store == STORE_NOTES_REWRITE) {
        // As Jotwell does: the list read once, each change written over the whole file.
        std::vector<Note> known = read_notes_file().notes;
        std::vector<Note> notes = known;
        save_in_a_loop(first, [&](int n) {
            if (!notes.empty())
                notes.front().content = u"edited at %1"_s.arg(n);
            notes.push_back({note_text(n), note_text(n), QDateTime::currentDateTime()});
            if (save_notes_file(notes, known).ok())
                report("notes", n);
        });
    } else if (store == STORE_JOURNAL) {
        std::vector<JournalEntry> entries;
        save_in_a_loop(first, [&](int n) {
            const JournalEntry entry =
                make_journal_entry(numbered_day(n), journal_title(n), u"John 3:16"_s, {}, {});
            const StoreResult result = modify_journal(
                [&](std::vector<JournalEntry> &list) {
                    list.push_back(entry);
                    return 1;
                },
                entries);
            if (result.ok())
                report("journal", n);
        });
    } else if (store == STORE_READING_PLAN) {
        Json progress;
        save_in_a_loop(first, [&](int n) {
            if (modify_progress([n](Json &p) { set_day_completed(p, numbered_day(n), true); },
                                progress)
                    .ok())
                report("progress", n);
        });
    } else if (store == STORE_TRACKER) {
        // As the Course Tracker does: the tree read once, written whole after every tick.
        const QString path = tracker_path(get_base_path());
        if (!ensure_xml_file(path).isEmpty())
            return 3;
        std::optional<CourseTracking> tracking = CourseTracking::load(path, nullptr);
        if (!tracking)
            return 3;
        save_in_a_loop(first, [&](int n) {
            if (tracking->track_modification(lesson_text(n), true).isEmpty())
                report("tracker", n);
        });
    } else if (store == STORE_HIGHLIGHTS) {
        // Deletes the first passage, whose number is reported, until none is left.
        const QString path = app_file(highlights_file_name());
        save_in_a_loop(first, [&](int) {
            HighlightsFile file = read_highlights(path);
            if (file.highlights.empty())
                return;
            const int n = passage_number(file.highlights.front().text);
            if (remove_highlight(path, file, 0).isEmpty())
                report("highlights", n);
        });
    } else if (store == STORE_QUIZ_SCORES) {
        const QString path = app_file(u"quiz_scores.xml"_s);
        save_in_a_loop(first, [&](int n) {
            if (record_high_score(path, n, QDateTime::currentDateTime()).isEmpty())
                report("scores", n);
        });
    } else if (store == STORE_RANDOM_SETTINGS) {
        const QString path = app_file(u"bible_random_settings.json"_s);
        save_in_a_loop(first, [&](int n) {
            RandomSettings settings;
            settings.font_size = n;
            if (save_random_settings(path, settings).ok())
                report("settings", n);
        });
    } else {
        return 2;
    }
    return 1;
}
