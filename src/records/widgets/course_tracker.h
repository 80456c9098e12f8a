#pragma once

#include "platform/tool_context.h"
#include "records/course_tracking.h"
#include "records/widgets/course_checklist_view.h"
#include "themes/theme.h"

#include <QWidget>

#include <optional>
#include <utility>

class QVBoxLayout;

namespace orvane {

// The tracking file, created first when nothing is there; nullopt, with `error` saying why, when
// it cannot be made, read or parsed.
std::optional<CourseTracking> open_course_tracking(QString *error);

// "Orvane Course Tracker": the built-in course as one checklist of tracks and lessons, each
// lesson with its reference links and a tick kept in `tracking`, the file as opened before the
// window is built.
class CourseTrackerApp : public QWidget
{
    Q_OBJECT

public:
    CourseTrackerApp(const ToolContext &context, CourseTracking tracking);
    ~CourseTrackerApp() override;

    void build_content();
    void apply_theme(const QString &theme_key);
    std::pair<QString, QString> split_description_and_refs(const QString &lesson) const
    {
        return orvane::split_description_and_refs(lesson);
    }
    QString build_reference_links(const QString &references,
                                  const QString &link_color = QStringLiteral("#004d00")) const
    {
        return orvane::build_reference_links(references, link_color);
    }
    void open_reference(const QString &target);
    void track_modification(const QString &lesson, bool checked);
    bool is_tracked(const QString &lesson) const { return tracking.is_tracked(lesson); }

    const CourseTracking &tracked() const { return tracking; }
    CourseChecklistView *checklist() const { return checklist_view; }

private:
    void setup_banner(QVBoxLayout *layout);
    void report_save(const QString &error);

    OpenReferenceCallback open_reference_callback;
    CourseTracking tracking;
    Theme colors;
    QString font_family;
    CourseChecklistView *checklist_view = nullptr;
    bool save_failure_shown = false; // one box for a run of failed writes, not one per tick
};

} // namespace orvane
