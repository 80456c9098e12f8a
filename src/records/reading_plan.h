#pragma once

#include "common/user_json.h"
#include "records/store_result.h"
#include "scripture/bible_reference.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace orvane {

// One list of chapter readings ("Genesis 1", "Song of Solomon 2") per day of a year.
using ReadingPlan = std::vector<QStringList>;

// Deals the chapters of the books found under their canonical names, in canonical order, over
// `days` days: the first (chapters % days) days take one chapter more, and the order is never
// broken. Books under other names are not scheduled.
ReadingPlan build_plan(const ChapterIndex &index, int days);

// The plan for a version (loaded once per run through the reference library, which also tries
// the reader's mapped file name). Fails when the version file cannot be read.
LoadResult<ReadingPlan> build_plan_for_year(const QString &version, int days);

// The entry of `date` (its day of the year, counted from 1); empty outside the plan.
QStringList readings_of_day(const ReadingPlan &plan, const QDate &date);

// "reading_plan_progress.json"
QString progress_file_name();

// A JSON value parsed from `bytes`, or an empty object on any error; text with two-space
// indentation, or "{}" on any error.
Json json_load_safe(const QByteArray &bytes);
QByteArray json_dump_safe(const Json &value);

// The progress as the window holds it: the file's object, or an empty one when the file is
// missing, unreadable or not a JSON object.
Json load_progress();

// Re-reads the file, applies `change` to the fresh object and writes it whole; `progress`
// receives the object as changed. See modify_json_object_file for damaged files.
StoreResult modify_progress(const std::function<void(Json &progress)> &change, Json &progress);

// "yyyy-MM-dd", the key of a day under "completed".
QString day_key(const QDate &date);

bool is_day_completed(const Json &progress, const QDate &date);
// Sets the day's key to true (making "completed" when missing) or removes it.
void set_day_completed(Json &progress, const QDate &date, bool completed);

// Keys under "completed" that begin with the year and a hyphen.
int completed_days_in_year(const Json &progress, int year);

// "Progress: N / D days completed" for the year of `date`.
QString progress_label_text(const Json &progress, const QDate &date);

// The days named by keys under "completed" that split at hyphens into three whole numbers
// forming a valid date; other keys are skipped.
QList<QDate> completed_dates(const Json &progress);

struct ReminderSettings
{
    bool enabled = false;
    QTime time = QTime(8, 0);
};

// The "reminder" member, each part with its default when missing. A "time" that is not written
// "HH:mm" gives nothing, and `error` says why.
std::optional<ReminderSettings> reminder_settings(const Json &progress, QString *error);

// Writes "enabled" and "time" ("HH:mm") under "reminder".
void put_reminder_settings(Json &progress, const ReminderSettings &settings);

// Whether the reminder is to be shown at `now`: enabled, the stored time is the present minute,
// not shown yet today (`fired_on` is the ISO date it was last shown) and today not completed.
bool reminder_due(const Json &progress, const QDateTime &now, const QString &fired_on);

} // namespace orvane
