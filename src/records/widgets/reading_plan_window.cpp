/*
 * Shows a year of Bible chapters as daily readings, with the days marked done and a daily
 * reminder. What the window opens on is gathered by read_reading_plan_start before any widget
 * exists, so a failure there leaves no half-built window. The constructor puts that plan in
 * plan_cache, from which show_day fills the list whenever the date or version changes. Marks and
 * reminder settings pass through save_progress, which renews progress_data; the label, the
 * calendar colours and the reminder check all read from it, so they are refreshed after it.
 */
#include "records/widgets/reading_plan_window.h"

#include "common/ui/dialogs.h"
#include "platform/window/record_styles.h"
#include "platform/window/version_marks.h"
#include "platform/window/tool_window.h"
#include "records/ui/store_report.h"
#include "scripture/bible_reference.h"
#include "scripture/version_catalog.h"
#include "themes/contrast.h"
#include "themes/theme_manager.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextCharFormat>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

// Two checks a minute, so that a tick falls within each minute the reminder's "HH:mm" can name.
constexpr int reminder_interval_ms = 30000;

// 366 for a leap year such as 2024, 365 for 2025. The plan is spread over this many days, so the
// figure must come from the same year as the cache key.
int days_in_year(int year)
{
    return QDate(year, 1, 1).daysInYear();
}

} // namespace

// The steps run from the stored progress to the plan, and the first failure ends them with its
// message in error. The version is settled before the plan is built, so the plan belongs to the
// version that is returned with it.
std::optional<ReadingPlanStart> read_reading_plan_start(const QString &version, QString *error)
{
    ReadingPlanStart start;
    start.progress = load_progress();
    std::optional<ReminderSettings> reminder = reminder_settings(start.progress, error);
    if (!reminder)
        return std::nullopt;
    start.reminder = *reminder;
    // An empty version means KJV, and so does one that is not among the study versions; what is
    // then installed decides the final choice.
    const QString preferred = version.isEmpty() ? u"KJV"_s : version;
    // The version the window's selector will start on.
    start.version =
        first_installed_version(study_versions(),
                                study_versions().contains(preferred) ? preferred : u"KJV"_s,
                                bible_reference_read_options());
    // Kept in the result because the constructor needs it beside the version as the key for the
    // cached plan.
    start.year = QDate::currentDate().year();
    LoadResult<ReadingPlan> plan =
        orvane::build_plan_for_year(start.version, days_in_year(start.year));
    if (!plan) {
        *error = plan.error_message();
        return std::nullopt;
    }
    start.plan = std::move(plan).value();
    return start;
}

// The order matters: setup_ui makes the widgets that apply_theme, show_day and the reminder
// settings touch, and it connects their signals. The timer starts last, so the first reminder
// check comes half a minute after the window is built.
ReadingPlanWindow::ReadingPlanWindow(const ToolContext &context, ReadingPlanStart start)
    : progress_data(std::move(start.progress))
    , open_reference_callback(context.open_reference)
    , chosen_version(start.version)
{
    setWindowTitle(u"Reading Plan Scheduler"_s);
    setMinimumSize(900, 600);
    connect_tool_window_theme(this, [this](const QString &key) { apply_theme(key); });
    // Stored under the key that get_readings_for_date looks up, so the first show_day finds the
    // plan without building it a second time. start.version was copied into chosen_version, not
    // moved, and can still be read here.
    plan_cache.emplace(std::pair{start.version, start.year}, std::move(start.plan));

    setup_ui();
    apply_theme(current_theme_key());
    // With false, a plan that cannot be read throws out of the constructor, since there is no
    // earlier list to keep.
    show_day(false);
    load_reminder_settings(start.reminder);
    update_calendar_formatting();

    reminder_timer = new QTimer(this);
    reminder_timer->setObjectName(u"reminder_timer"_s);
    reminder_timer->setInterval(reminder_interval_ms);
    connect(reminder_timer, &QTimer::timeout, this, &ReadingPlanWindow::check_reminder);
    reminder_timer->start();
}

// The widgets and the timer are children of this window, so Qt deletes them with it.
ReadingPlanWindow::~ReadingPlanWindow() = default;

// The signals are connected at the end, after the fields have their first values; setting the
// date, the version or midnight here therefore runs no handler and saves nothing.
void ReadingPlanWindow::setup_ui()
{
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(u"Version:"_s, this));
    version_combo = new QComboBox(this);
    version_combo->setObjectName(u"version_combo"_s);
    offer_versions(version_combo, study_versions(),
                   study_versions().contains(chosen_version) ? chosen_version : u"KJV"_s,
                   bible_reference_read_options());
    // Read back from the box, so that the cache key and version() name the entry the user sees
    // selected.
    chosen_version = version_combo->currentText();
    top->addWidget(version_combo);
    top->addStretch();
    layout->addLayout(top);

    auto *columns = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    calendar = new QCalendarWidget(this);
    calendar->setObjectName(u"calendar"_s);
    name_for_screen_reader(calendar, u"Plan days"_s, u"Choose a day to show its readings"_s);
    calendar->setSelectedDate(QDate::currentDate());
    left->addWidget(calendar);
    progress_label = new QLabel(this);
    progress_label->setObjectName(u"progress_label"_s);
    left->addWidget(progress_label);
    auto *reminder_row = new QHBoxLayout;
    reminder_check = new QCheckBox(u"Daily Reminder"_s, this);
    reminder_check->setObjectName(u"reminder_check"_s);
    reminder_time = new QTimeEdit(this);
    reminder_time->setObjectName(u"reminder_time"_s);
    name_for_screen_reader(reminder_time, u"Reminder time"_s);
    reminder_time->setDisplayFormat(u"HH:mm"_s);
    reminder_time->setTime(QTime(0, 0));
    reminder_row->addWidget(reminder_check);
    reminder_row->addWidget(reminder_time);
    left->addLayout(reminder_row);
    complete_button = new QPushButton(u"Mark Day Complete"_s, this);
    complete_button->setObjectName(u"complete_button"_s);
    incomplete_button = new QPushButton(u"Mark Day Incomplete"_s, this);
    incomplete_button->setObjectName(u"incomplete_button"_s);
    left->addWidget(complete_button);
    left->addWidget(incomplete_button);
    columns->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(u"Daily Readings"_s, this));
    readings_list = new QListWidget(this);
    readings_list->setObjectName(u"readings_list"_s);
    name_for_screen_reader(readings_list, u"Readings"_s, u"Activate a reading to show it in the reader"_s);
    right->addWidget(readings_list);
    columns->addLayout(right, 2);
    layout->addLayout(columns);

    connect(version_combo, &QComboBox::currentTextChanged, this, [this](const QString &version) {
        // Set before the refresh, which takes the version from this member and not from the box.
        chosen_version = version;
        refresh_plan();
    });
    connect(calendar, &QCalendarWidget::selectionChanged, this, &ReadingPlanWindow::on_date_change);
    connect(complete_button, &QPushButton::clicked, this, &ReadingPlanWindow::mark_day_complete);
    connect(incomplete_button, &QPushButton::clicked, this,
            &ReadingPlanWindow::mark_day_incomplete);
    connect(readings_list, &QListWidget::itemDoubleClicked, this,
            &ReadingPlanWindow::open_selected_reference);
    // Either signal saves both values together. They also fire when code changes the fields, not
    // just the user.
    connect(reminder_check, &QCheckBox::toggled, this, &ReadingPlanWindow::save_reminder_settings);
    connect(reminder_time, &QTimeEdit::timeChanged, this,
            &ReadingPlanWindow::save_reminder_settings);
}

// Turns a failed load into the std::runtime_error that show_day catches.
ReadingPlan ReadingPlanWindow::build_plan_for_year(const QString &version, int days) const
{
    // The namespace must be spelled out: inside the class the bare name finds this method, which
    // would call itself.
    LoadResult<ReadingPlan> plan = orvane::build_plan_for_year(version, days);
    if (!plan)
        throw std::runtime_error(plan.error_message().toStdString());
    return std::move(plan).value();
}

// Dates of one year share a plan. Going from 2025-12-31 to 2026-01-01 changes the key from 2025 to
// 2026, so a second plan is built and both stay cached.
QStringList ReadingPlanWindow::get_readings_for_date(const QDate &date)
{
    const std::pair<QString, int> key{chosen_version, date.year()};
    auto cached = plan_cache.find(key);
    // The plan is built before the cache is touched. If the build throws, nothing is stored and
    // the next call tries again.
    if (cached == plan_cache.end())
        cached =
            plan_cache.emplace(key, build_plan_for_year(key.first, days_in_year(key.second))).first;
    return readings_of_day(cached->second, date);
}

void ReadingPlanWindow::load_progress()
{
    // Replaces the data only; the label and the calendar keep their look until they are updated.
    progress_data = orvane::load_progress();
}

// The change may be applied to the file's content or to this window's own copy, so it must work
// through its argument and not through progress_data.
void ReadingPlanWindow::save_progress(const std::function<void(Json &progress)> &change)
{
    // Another reading plan window may have written the file since this one read it.
    Json fresh;
    const StoreResult result = modify_progress(change, fresh);
    if (result.ok() || result.was_set_aside()) {
        progress_data = std::move(fresh);
    } else {
        // Nothing could be written: the window still shows the change, and says it is not saved.
        change(progress_data);
    }
    // Comes last, so progress_data already holds the change whatever the report shows or waits
    // for.
    report_store_result(this, result);
}

// With the reminder on at 07:30, ticking the box saves "on" with 00:00, then setting the time
// saves "on" with 07:30. Off at 00:00 changes neither field and writes nothing.
void ReadingPlanWindow::load_reminder_settings(const ReminderSettings &settings)
{
    // The time field starts at midnight, so a stored time other than "00:00" is a change and
    // writes the file, as a change made by hand would.
    reminder_check->setChecked(settings.enabled);
    reminder_time->setTime(settings.time);
}

void ReadingPlanWindow::save_reminder_settings()
{
    const ReminderSettings settings{reminder_check->isChecked(), reminder_time->time()};
    save_progress([&](Json &progress) { put_reminder_settings(progress, settings); });
}

void ReadingPlanWindow::refresh_plan()
{
    // Drops every year and version, so going back to an earlier version builds its plan anew.
    plan_cache.clear();
    show_day(true);
    update_calendar_formatting();
}

void ReadingPlanWindow::on_date_change()
{
    show_day(true);
}

void ReadingPlanWindow::show_day(bool keep_list_on_failure)
{
    try {
        // Fetched before the list is cleared; the other way round, a failed read would leave the
        // list empty.
        const QStringList readings = get_readings_for_date(calendar->selectedDate());
        readings_list->clear();
        readings_list->addItems(readings);
    } catch (const std::runtime_error &) {
        // A version whose file cannot be read leaves the list as it was.
        if (!keep_list_on_failure)
            throw;
    }
    // Also reached after a failure that was swallowed, because the label depends on the date and
    // the progress, not on the plan.
    update_progress_label();
}

void ReadingPlanWindow::mark_day_complete()
{
    // Taken once, so the day that is marked does not depend on when or on which copy the change
    // runs.
    const QDate day = calendar->selectedDate();
    save_progress([&](Json &progress) { set_day_completed(progress, day, true); });
    // All dates are coloured again, not just this one, since the saved progress may bring in days
    // marked by another window.
    update_calendar_formatting();
    update_progress_label();
}

void ReadingPlanWindow::mark_day_incomplete()
{
    const QDate day = calendar->selectedDate();
    save_progress([&](Json &progress) { set_day_completed(progress, day, false); });
    update_calendar_formatting();
    update_progress_label();
}

void ReadingPlanWindow::update_progress_label()
{
    progress_label->setText(progress_label_text(progress_data, calendar->selectedDate()));
}

void ReadingPlanWindow::update_calendar_formatting()
{
    // A null date clears the format of every date. Without this a day marked incomplete would keep
    // its colours.
    calendar->setDateTextFormat(QDate(), QTextCharFormat());
    QTextCharFormat done;
    done.setBackground(QColor::fromString(COMPLETED_DAY_GROUND));
    done.setForeground(QColor::fromString(COMPLETED_DAY_TEXT));
    for (const QDate &date : completed_dates(progress_data))
        calendar->setDateTextFormat(date, done);
}

// The item's text is handed on unchanged as the reference, so a list item must hold nothing but
// the reference.
void ReadingPlanWindow::open_selected_reference(QListWidgetItem *item)
{
    if (open_reference_callback && item)
        open_reference_callback(item->text());
}

void ReadingPlanWindow::check_reminder()
{
    // Read once, so the check and the date recorded below agree even when midnight passes between
    // them.
    const QDateTime now = QDateTime::currentDateTime();
    if (!reminder_due(progress_data, now, reminder_fired))
        return;
    // Recorded before the box opens: the box waits for the user while the timer goes on.
    reminder_fired = iso_date(now.date());
    dialogs().information(
        this, u"Reading Reminder"_s,
        u"Your reading plan for today is ready. Open the schedule to continue."_s);
}

// Runs once from the constructor and again at each theme change, so it must give the same result
// when repeated.
void ReadingPlanWindow::apply_theme(const QString &theme_key)
{
    const Theme colors = theme_manager().get_theme_colors(theme_key);
    apply_tool_theme(this, theme_key, {.record_rules = true});
    // The calendar's red weekend days hardly stand out on some themes' grounds; there they take
    // the theme's colour that reads.
    const QColor weekend = QColor::fromString(legible_text_color(u"red"_s, colors.text_bg, colors));
    for (const Qt::DayOfWeek day : {Qt::Saturday, Qt::Sunday}) {
        // Starts from the format the calendar already has, so that the text colour is the one
        // thing replaced.
        QTextCharFormat format = calendar->weekdayTextFormat(day);
        format.setForeground(weekend);
        calendar->setWeekdayTextFormat(day, format);
    }
}

} // namespace orvane
