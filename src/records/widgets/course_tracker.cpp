#include "records/widgets/course_tracker.h"

#include "common/app_paths.h"
#include "common/ui/dialogs.h"
#include "common/ui/sized_label.h"
#include "common/window/tool_window.h"
#include "records/course_content.h"
#include "themes/contrast.h"
#include "themes/theme_manager.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

// Opens the tracking file, creating it first when nothing is there.
CourseTracking open_tracking_file()
{
    const QString path = course_tracker_path();
    if (const QString error = ensure_xml_file(path); !error.isEmpty())
        throw std::runtime_error(
            u"Could not create %1: %2"_s.arg(course_tracker_file_name(), error).toStdString());
    QString error;
    std::optional<CourseTracking> tracking = CourseTracking::load(path, &error);
    if (!tracking)
        throw std::runtime_error(
            u"Could not read %1: %2"_s.arg(course_tracker_file_name(), error).toStdString());
    return std::move(*tracking);
}

// The sizes of the checklist's labels, for every tracker window of the run: the course is the
// same text in every window and at every theme change, so its few hundred word-wrapped labels are
// shaped once, at the first opening, and later openings and rebuilds only look their sizes up.
// The fonts are part of the key, so a change of font family is shaped afresh.
LabelSizeCache &checklist_label_sizes()
{
    static LabelSizeCache sizes;
    return sizes;
}

QString quoted_family(const QString &family)
{
    QString escaped = family;
    escaped.replace(u'\\', u"\\\\"_s).replace(u'"', u"\\\""_s);
    return u'"' + escaped + u'"';
}

} // namespace

CourseTrackerApp::CourseTrackerApp(OpenReferenceCallback callback, QWidget *parent)
    : QWidget(parent), open_reference_callback(std::move(callback)), tracking(open_tracking_file())
{
    setWindowTitle(u"Orvane Course Tracker"_s);
    setGeometry(100, 100, 1024, 768);
    connect_tool_window_theme(this, [this](const QString &key) { apply_theme(key); });
    // This window's icon is the program's picture, not its icon file.
    setWindowIcon(QIcon(app_file(u"orvane.png"_s)));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setup_banner(layout);
    scroll_area = new QScrollArea(this);
    scroll_area->setObjectName(u"checklist_area"_s);
    scroll_area->setWidgetResizable(true);
    // The checklist is always longer than the window: with the bar there from the start, the
    // scroll area fits the checklist to one width, where a bar shown as needed has it try every
    // width the bar could take, laying out each lesson's texts again for each.
    scroll_area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(scroll_area);

    // Applying the theme builds the checklist in the theme's colours. A build before it would
    // only make widgets that this one replaces, and write the same file once more.
    apply_theme(current_theme_key());
}

CourseTrackerApp::~CourseTrackerApp() = default;

void CourseTrackerApp::load_tracked_modifications()
{
    tracking = open_tracking_file();
}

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

QString CourseTrackerApp::checklist_style() const
{
    const QString family = quoted_family(font_family);
    // The title and the lessons in the theme's colours that read on their grounds.
    const Theme readable = readable_theme(colors);
    return uR"(
QLabel#track_title { font-size: 16pt; font-family: %1; background-color: %2; color: %3;
    padding: 10px; }
QFrame#lesson_row, QFrame#lesson_row QLabel, QFrame#lesson_row QCheckBox { background-color: %4; }
QLabel#lesson_description { font-weight: bold; font-size: 12pt; color: %5; }
QLabel#lesson_links { font-weight: bold; font-size: 12pt; }
QCheckBox#lesson_check::indicator { width: 16px; height: 16px; border: 1px solid %6;
    background-color: %4; }
QCheckBox#lesson_check::indicator:checked { background-color: %7; }
)"_s.arg(family, colors.window_bg, readable.menu_fg, colors.text_bg, readable.text_fg,
         colors.border_color, colors.accent_color);
}

void CourseTrackerApp::build_content()
{
    // Made in its place and filled before it is shown: each widget takes the window's fonts and
    // style once, where a finished checklist put into the window would pass them down again
    // through a few hundred widgets. The scroll area deletes the previous checklist, if any.
    auto *content = new QWidget(scroll_area->viewport());
    content->setObjectName(u"checklist"_s);
    content->setStyleSheet(checklist_style());
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(10);
    // The lessons ticked again as their rows are made leave the tree as it was read: one write
    // of it, not one a lesson, each of which would serialise the tree and read the file back.
    building = true;
    write_due = false;
    for (const CourseTrack &track : course_content()) {
        add_bible_title(layout, track.title);
        for (const QString &lesson : track.lessons)
            add_bible_text(layout, lesson);
    }
    building = false;
    if (write_due)
        report_save(tracking.save());
    scroll_area->setWidget(content);
}

void CourseTrackerApp::add_bible_title(QVBoxLayout *layout, const QString &title)
{
    auto *label = new QLabel(title, layout->parentWidget());
    label->setObjectName(u"track_title"_s);
    label->setTextFormat(Qt::PlainText);
    label->setFixedHeight(50);
    layout->addWidget(label);
}

void CourseTrackerApp::add_bible_text(QVBoxLayout *layout, const QString &lesson)
{
    auto *row = new QFrame(layout->parentWidget());
    row->setObjectName(u"lesson_row"_s);
    auto *row_layout = new QHBoxLayout(row);
    row_layout->setContentsMargins(5, 5, 5, 5);

    auto *check = new QCheckBox(row);
    check->setObjectName(u"lesson_check"_s);
    check->setProperty("lesson", lesson);
    row_layout->addWidget(check, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    const auto [description, references] = split_description_and_refs(lesson);
    auto *description_label = new CachedSizeLabel(&checklist_label_sizes(), row);
    description_label->setText(description);
    description_label->setObjectName(u"lesson_description"_s);
    description_label->setTextFormat(Qt::PlainText);
    description_label->setWordWrap(true);
    texts->addWidget(description_label);
    if (!references.isEmpty()) {
        auto *links = new CachedSizeLabel(&checklist_label_sizes(), row);
        // The links' colour follows the theme; their layout does not.
        links->set_layout_key(references);
        links->setObjectName(u"lesson_links"_s);
        links->setTextFormat(Qt::RichText);
        links->setText(
            build_reference_links(references, link_color_for_background(colors.text_bg)));
        links->setWordWrap(true);
        links->setOpenExternalLinks(false);
        links->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        connect(links, &QLabel::linkActivated, this, &CourseTrackerApp::open_reference);
        texts->addWidget(links);
    }
    row_layout->addLayout(texts, 1);
    layout->addWidget(row);

    connect(check, &QCheckBox::toggled, this,
            [this, lesson](bool checked) { track_modification(lesson, checked); });
    if (is_tracked(lesson))
        check->setChecked(true);
}

void CourseTrackerApp::open_reference(const QString &target)
{
    if (!target.isEmpty() && open_reference_callback)
        open_reference_callback(target);
}

void CourseTrackerApp::track_modification(const QString &lesson, bool checked)
{
    if (building) {
        tracking.track_modification(lesson, checked, false);
        write_due = true;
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
    // The old checklist goes first, so the window's new style sheet is not applied to it. It is
    // deleted where it stands: taken out of the window first, its few hundred widgets would all
    // be restyled once more on the way out.
    delete scroll_area->widget();
    font_family = theme_manager().get_font_family();
    setStyleSheet(theme_manager().get_stylesheet(theme_key, 12, font_family));
    colors = theme_manager().get_theme_colors(theme_key);
    build_content();
}

} // namespace orvane
