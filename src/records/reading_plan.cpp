/*
 * Spreads the chapters of a Bible version over a number of days, and keeps the completed days and
 * a reminder in one JSON object. load_progress() reads that object and modify_progress() rewrites
 * its file. The other progress functions work on the object in memory, so what set_day_completed()
 * and put_reminder_settings() change must still be written, for instance by calling them inside a
 * modify_progress() callback. The readers treat missing or mistyped members mostly as unset, but a
 * bad reminder time is reported.
 */
#include "records/reading_plan.h"

#include "records/record_file.h"
#include "scripture/version_catalog.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

const char *const completed_member = "completed";
const char *const reminder_member = "reminder";

QString time_text(const QTime &time)
{
    return time.toString(u"HH:mm"_s);
}

} // namespace

ReadingPlan build_plan(const ChapterIndex &index, int days)
{
    QStringList chapters;
    // BOOK_ORDER sets the reading order, and a book the index lacks is skipped, so a version with
    // fewer books still gives a full plan.
    for (QStringView book : BOOK_ORDER) {
        const BookChapters *found = index.find(book.toString());
        if (!found)
            continue;
        for (int chapter : found->chapters)
            chapters.append(found->book + u' ' + QString::number(chapter));
    }

    // The plan has one slot for each day even when there are no chapters. The early return also
    // keeps a `days` of zero from reaching the divisions below.
    ReadingPlan plan(std::max(days, 0));
    if (chapters.isEmpty() || days <= 0)
        return plan;
    // The first `remainder` days take one chapter more: 10 chapters over 4 days give 3, 3, 2, 2.
    // With 3 chapters over 5 days the base is 0, and the last two days stay empty.
    const qsizetype base = chapters.size() / days;
    const qsizetype remainder = chapters.size() % days;
    qsizetype next = 0;
    for (int day = 0; day < days; ++day) {
        const qsizetype count = base + (day < remainder ? 1 : 0);
        plan[day] = chapters.mid(next, count);
        next += count;
    }
    return plan;
}

LoadResult<ReadingPlan> build_plan_for_year(const QString &version, int days)
{
    const LoadResult<SharedVerseList> verses = load_bible_data(version);
    if (!verses)
        return verses.error();
    return build_plan(build_chapter_index(**verses), days);
}

QStringList readings_of_day(const ReadingPlan &plan, const QDate &date)
{
    // An invalid date has day of year 0 and so falls out as -1; day 366 falls out of a 365-day
    // plan in the same way.
    const int day = date.dayOfYear() - 1;
    if (day < 0 || size_t(day) >= plan.size())
        return {};
    return plan[day];
}

QString progress_file_name()
{
    return u"reading_plan_progress.json"_s;
}

Json json_load_safe(const QByteArray &bytes)
{
    std::optional<Json> value = parse_json(bytes);
    // Only a parse failure becomes an empty object; valid JSON of another type, such as an array,
    // is passed on as it is.
    return value ? std::move(*value) : Json::object();
}

QByteArray json_dump_safe(const Json &value)
{
    try {
        return dump_user_json(value);
    } catch (const std::exception &) {
        // A failed dump gives the text of an empty object, which holds nothing of `value`.
        return "{}";
    }
}

Json load_progress()
{
    return read_json_object_file(progress_file_name()).object;
}

StoreResult modify_progress(const std::function<void(Json &progress)> &change, Json &progress)
{
    return modify_json_object_file(
        progress_file_name(),
        [&](Json &object) {
            // The count is 1 whether or not `change` altered anything.
            change(object);
            return 1;
        },
        &progress);
}

QString day_key(const QDate &date)
{
    return iso_date(date);
}

bool is_day_completed(const Json &progress, const QDate &date)
{
    const auto completed = progress.find(completed_member);
    if (completed == progress.end() || !completed->is_object())
        return false;
    const auto day = completed->find(to_std(day_key(date)));
    // Only a boolean true counts; a 1 or "yes" under the day's key reads as not completed.
    return day != completed->end() && day->is_boolean() && day->get<bool>();
}

void set_day_completed(Json &progress, const QDate &date, bool completed)
{
    // Indexing creates a null member when there is none, so `progress` must be an object or null
    // here.
    Json &days = progress[completed_member];
    if (!days.is_object()) {
        // Unmarking a day when nothing is stored removes that null member again. Any other value
        // that is not an object is replaced by an empty object.
        if (!completed && days.is_null()) {
            progress.erase(completed_member);
            return;
        }
        days = Json::object();
    }
    // Unmarking erases the key instead of storing false, because completed_days_in_year() counts
    // keys without looking at their values.
    if (completed)
        days[to_std(day_key(date))] = true;
    else
        days.erase(to_std(day_key(date)));
}

int completed_days_in_year(const Json &progress, int year)
{
    const auto completed = progress.find(completed_member);
    if (completed == progress.end() || !completed->is_object())
        return 0;
    // The hyphen ends the year, so year 202 does not count the keys of 2024.
    const std::string prefix = to_std(QString::number(year) + u'-');
    int count = 0;
    for (const auto &item : completed->items()) {
        if (item.key().starts_with(prefix))
            ++count;
    }
    return count;
}

QString progress_label_text(const Json &progress, const QDate &date)
{
    // Gives 366 in a leap year, whatever length the plan was built with.
    const int days = QDate(date.year(), 1, 1).daysInYear();
    return u"Progress: %1 / %2 days completed"_s.arg(completed_days_in_year(progress, date.year()))
        .arg(days);
}

QList<QDate> completed_dates(const Json &progress)
{
    QList<QDate> dates;
    const auto completed = progress.find(completed_member);
    if (completed == progress.end() || !completed->is_object())
        return dates;
    for (const auto &item : completed->items()) {
        const QStringList parts = to_qstring(item.key()).split(u'-');
        if (parts.size() != 3)
            continue;
        bool ok[3] = {};
        const int year = parts[0].trimmed().toInt(&ok[0]);
        const int month = parts[1].trimmed().toInt(&ok[1]);
        const int day = parts[2].trimmed().toInt(&ok[2]);
        const QDate date(year, month, day);
        // The parts may lack leading zeros, so "2024-3-5" is accepted, while "2023-02-29" is
        // dropped as no real date.
        if (ok[0] && ok[1] && ok[2] && date.isValid())
            dates.append(date);
    }
    return dates;
}

std::optional<ReminderSettings> reminder_settings(const Json &progress, QString *error)
{
    ReminderSettings settings;
    const auto reminder = progress.find(reminder_member);
    if (reminder == progress.end() || !reminder->is_object())
        return settings;
    // An "enabled" that is missing or not a boolean leaves the default, unlike a bad "time", which
    // fails the whole call.
    if (const auto enabled = reminder->find("enabled");
        enabled != reminder->end() && enabled->is_boolean())
        settings.enabled = enabled->get<bool>();
    const auto time = reminder->find("time");
    if (time == reminder->end())
        return settings;

    // The pattern demands two digits on each side and the parse checks the range: "25:00" has the
    // form but is no time. Padding matters because reminder_due() compares the stored text with a
    // padded one.
    static const QRegularExpression form(u"^[0-9]{2}:[0-9]{2}$"_s);
    const QString text = time->is_string() ? to_qstring(time->get<std::string>()) : QString();
    const QTime parsed = QTime::fromString(text, u"HH:mm"_s);
    if (!time->is_string() || !form.match(text).hasMatch() || !parsed.isValid()) {
        if (error)
            *error = u"The reminder time \"%1\" is not a time written HH:mm."_s.arg(
                time->is_string() ? text : to_qstring(time->dump()));
        return std::nullopt;
    }
    settings.time = parsed;
    return settings;
}

void put_reminder_settings(Json &progress, const ReminderSettings &settings)
{
    // Other members of an existing reminder object are kept. The time must be valid: an invalid
    // one is written as an empty text, which reminder_settings() then refuses.
    Json &reminder = progress[reminder_member];
    if (!reminder.is_object())
        reminder = Json::object();
    reminder["enabled"] = settings.enabled;
    reminder["time"] = to_std(time_text(settings.time));
}

bool reminder_due(const Json &progress, const QDateTime &now, const QString &fired_on)
{
    const auto reminder = progress.find(reminder_member);
    if (reminder == progress.end() || !reminder->is_object())
        return false;
    const auto enabled = reminder->find("enabled");
    if (enabled == reminder->end() || !enabled->is_boolean() || !enabled->get<bool>())
        return false;
    // Matches only within the stored minute, 07:30:00 to 07:30:59 for "07:30", so the caller has
    // to ask at least once a minute; a missed minute is not made up later.
    if (json_string(*reminder, "time") != time_text(now.time()))
        return false;
    const QDate today = now.date();
    // Repeated checks within that minute would all match, so the caller must pass the ISO date on
    // which the reminder last fired.
    if (fired_on == iso_date(today))
        return false;
    return !is_day_completed(progress, today);
}

} // namespace orvane
