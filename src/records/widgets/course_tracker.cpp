#include "records/widgets/course_tracker.h"

#include "common/app_paths.h"
#include "common/ui/dialogs.h"
#include "platform/window/tool_window.h"
#include "themes/contrast.h"
#include "themes/theme_manager.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>


using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

QString quoted_family(const QString &family)
{
    QString escaped = family;
    escaped.replace(u'\\', u"\\\\"_s).replace(u'"', u"\\\""_s);
    return u'"' + escaped + u'"';
}

} // namespace

std::optional<CourseTracking> open_course_tracking(QString *error)
{
    const QString path = course_tracker_path();
    if (const QString failure = ensure_xml_file(path); !failure.isEmpty()) {
        *error = u"Could not create %1: %2"_s.arg(course_tracker_file_name(), failure);
        return std::nullopt;
    }
    QString failure;
    std::optional<CourseTracking> tracking = CourseTracking::load(path, &failure);
    if (!tracking)
        *error = u"Could not read %1: %2"_s.arg(course_tracker_file_name(), failure);
    return tracking;
}

CourseTrackerApp::CourseTrackerApp(const ToolContext &context, CourseTracking opened)
    : open_reference_callback(context.open_reference), tracking(std::move(opened))
{
    setWindowTitle(u"Orvane Course Tracker"_s);
    setGeometry(100, 100, 1024, 768);
    connect_tool_window_theme(this, [this](const QString &key) { apply_theme(key); });
    // This window's icon is the program's picture, not its icon file.
    setWindowIcon(QIcon(app_file(u"orvane.png"_s)));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setup_banner(layout);
    checklist_view = new CourseChecklistView(this);
    checklist_view->setObjectName(u"checklist_area"_s);
    name_for_screen_reader(checklist_view, u"Lessons"_s, u"Space ticks or clears the lesson"_s);
    connect(checklist_view, &CourseChecklistView::link_activated, this,
            &CourseTrackerApp::open_reference);
    connect(checklist_view->lessons(), &CourseChecklistModel::written, this,
            &CourseTrackerApp::report_save);
    layout->addWidget(checklist_view);

    // Applying the theme builds the checklist in the theme's colours. A build before it would
    // only lay the rows out for colours and fonts this one replaces, and write the file again.
    apply_theme(current_theme_key());
}

CourseTrackerApp::~CourseTrackerApp() = default;

void CourseTrackerApp::setup_banner(QVBoxLayout *layout)
{
    auto *banner = new QFrame(this);
    banner->setObjectName(u"course_banner"_s);
    banner->setFixedHeight(50);
    banner->setStyleSheet(u"QFrame#course_banner { background-color: #2d3640; }"_s);
    auto *row = new QHBoxLayout(banner);
    row->setContentsMargins(5, 5, 5, 5);

    auto *logo = new QLabel(banner);
    logo->setObjectName(u"course_logo"_s);
    logo->setFixedSize(40, 40);
    logo->setStyleSheet(u"background: transparent;"_s);
    const QPixmap picture(app_file(u"orvane.png"_s));
    if (!picture.isNull())
        logo->setPixmap(
            picture.scaled(QSize(40, 40), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    row->addWidget(logo);

    auto *title = new QLabel(u"Orvane Course Tracker"_s, banner);
    title->setObjectName(u"course_title"_s);
    title->setStyleSheet(
        u"color: white; background: transparent; font-size: 18px; font-family: %1;"_s.arg(
            quoted_family(theme_manager().get_font_family())));
    row->addWidget(title);

    auto *close_button = new QPushButton(u"X"_s, banner);
    close_button->setObjectName(u"course_close"_s);
    close_button->setFixedSize(40, 30);
    close_button->setCursor(Qt::PointingHandCursor);
    close_button->setStyleSheet(
        u"QPushButton { background-color: #FF7F50; color: #2d3640; border: none; }"
        "QPushButton:hover { background-color: #FF4500; }"_s);
    connect(close_button, &QPushButton::clicked, this, &QWidget::close);
    row->addWidget(close_button);
    row->addStretch();
    layout->addWidget(banner);
}

void CourseTrackerApp::build_content()
{
    // The ticks come back from the tree in memory; those found are ticked again through it and
    // the tree written once, not once a lesson.
    report_save(checklist_view->lessons()->set_tracking(&tracking));
}

void CourseTrackerApp::open_reference(const QString &target)
{
    if (!target.isEmpty() && open_reference_callback)
        open_reference_callback(target);
}

void CourseTrackerApp::track_modification(const QString &lesson, bool checked)
{
    // A lesson of the course is ticked where the checklist shows it, so the two never disagree.
    CourseChecklistModel *lessons = checklist_view->lessons();
    if (const int row = lessons->row_of(lesson); row >= 0) {
        lessons->setData(lessons->index(row), checked ? Qt::Checked : Qt::Unchecked,
                         Qt::CheckStateRole);
        return;
    }
    report_save(tracking.track_modification(lesson, checked));
}

void CourseTrackerApp::report_save(const QString &error)
{
    if (error.isEmpty()) {
        save_failure_shown = false;
        return;
    }
    // The tick stays in the tree in memory and goes out with the next write that succeeds.
    if (save_failure_shown)
        return;
    save_failure_shown = true;
    dialogs().critical(this, u"Error"_s,
                       u"Failed to save %1: %2"_s.arg(course_tracker_file_name(), error));
}

void CourseTrackerApp::apply_theme(const QString &theme_key)
{
    font_family = theme_manager().get_font_family();
    apply_tool_theme(this, theme_key, {.font_family = font_family});
    colors = theme_manager().get_theme_colors(theme_key);
    // The title and the lessons in the theme's colours that read on their grounds.
    const Theme readable = readable_theme(colors);
    CourseRowDelegate::Look look;
    look.heading_ground = QColor(colors.window_bg);
    look.heading_text = QColor(readable.menu_fg);
    look.lesson_ground = QColor(colors.text_bg);
    look.lesson_text = QColor(readable.text_fg);
    look.box_border = QColor(colors.border_color);
    look.ticked_ground = QColor(colors.accent_color);
    look.tick = QPixmap(u":/themes/tick_%1.xpm"_s.arg(black_or_white_on(colors.accent_color)));
    look.heading_font = QFont(font_family);
    look.heading_font.setPointSize(16);
    look.lesson_font = QFont(font_family);
    look.lesson_font.setPointSize(12);
    look.lesson_font.setBold(true);
    checklist_view->rows()->set_look(std::move(look));
    checklist_view->lessons()->set_link_colour(link_color_for_background(colors.text_bg));
    build_content();
}

} // namespace orvane
