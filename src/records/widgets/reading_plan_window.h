#pragma once

#include "platform/tool_context.h"
#include "common/user_json.h"
#include "records/reading_plan.h"

#include <QDate>
#include <QWidget>

#include <map>
#include <optional>
#include <utility>

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTimeEdit;
class QTimer;

namespace orvane {

// What the reading plan window opens on, all read before any of it is built.
struct ReadingPlanStart
{
    Json progress;
    ReminderSettings reminder;
    QString version; // the version its selector starts on
    int year = 0;
    ReadingPlan plan; // the plan of that version for that year
};

// What the window for the reader's `version` opens on, this year; nullopt, with `error` saying
// why, when it cannot open: the stored reminder time is not "HH:mm", or the version file cannot
// be read. Nothing is written either way.
std::optional<ReadingPlanStart> read_reading_plan_start(const QString &version, QString *error);

// "Reading Plan Scheduler": the chapters of a version spread over the days of a year, the days
// marked done, and a daily reminder.
class ReadingPlanWindow : public QWidget
{
    Q_OBJECT

public:
    ReadingPlanWindow(const ToolContext &context, ReadingPlanStart start);
    ~ReadingPlanWindow() override;

    // Throws std::runtime_error when the version file cannot be read.
    ReadingPlan build_plan_for_year(const QString &version, int days) const;
    // The plan for the chosen version and the date's year comes from the cache or is built.
    QStringList get_readings_for_date(const QDate &date);

    void save_progress(const std::function<void(Json &progress)> &change);
    // Reads the progress file again.
    void load_progress();
    void load_reminder_settings(const ReminderSettings &settings);
    void save_reminder_settings();
    void refresh_plan();
    void on_date_change();
    void mark_day_complete();
    void mark_day_incomplete();
    void update_progress_label();
    void update_calendar_formatting();
    void open_selected_reference(QListWidgetItem *item);
    void check_reminder();
    void apply_theme(const QString &theme_key);

    const Json &progress() const { return progress_data; }
    const QString &version() const { return chosen_version; }

private:
    void setup_ui();
    void show_day(bool keep_list_on_failure);

    Json progress_data = Json::object();
    std::map<std::pair<QString, int>, ReadingPlan> plan_cache;
    QString reminder_fired; // the ISO date the reminder was last shown on
    OpenReferenceCallback open_reference_callback;
    QString chosen_version;

    QComboBox *version_combo = nullptr;
    QCalendarWidget *calendar = nullptr;
    QLabel *progress_label = nullptr;
    QCheckBox *reminder_check = nullptr;
    QTimeEdit *reminder_time = nullptr;
    QPushButton *complete_button = nullptr;
    QPushButton *incomplete_button = nullptr;
    QListWidget *readings_list = nullptr;
    QTimer *reminder_timer = nullptr;
};

} // namespace orvane
