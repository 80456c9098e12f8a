/*
 * Shows pictures from an XML list one at a time in a fixed-size window. create() loads the items
 * and the banner before it builds the widgets, which use both, then shows the first item and
 * applies the theme. Choosing from the list or paging leads to show_item(), which opens the
 * picture and fits it to the viewing area. Zoom changes end in apply_zoom(), which gives the
 * canvas a new view to draw from. The guides share one list of guarded pointers, through which
 * close_visual_window() finds them.
 */
#include "reference/visual_guide.h"

#include "common/app_paths.h"
#include "common/console.h"
#include "common/ui/dialogs.h"
#include "platform/window/tool_window.h"
#include "themes/contrast.h"
#include "themes/css_rule.h"
#include "themes/theme_manager.h"

#include <QComboBox>
#include <QEventLoop>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace orvane {

// The viewing area's drawing surface, exactly as large as the displayed picture. It asks the
// image library only for the part that is exposed, so a large enlargement shows at once.
class GuideCanvas : public QWidget
{
public:
    explicit GuideCanvas(QWidget *parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("canvas"));
        // Qt does not clear the background of an opaque widget before painting, so paintEvent()
        // must cover every exposed pixel itself. Its fillRect() call does that, even when there is
        // no picture.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void set_view(LanczosView picture)
    {
        view = std::move(picture);
        setFixedSize(view.size());
        // Setting a fixed size equal to the present one triggers no repaint, so without this call
        // a new picture of the same size would leave the old one on the screen.
        update();
    }
    void set_background(const QColor &color)
    {
        background = color;
        update();
    }
    const LanczosView &picture() const { return view; }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        const QRect exposed = event->rect();
        painter.fillRect(exposed, background);
        // Widget and picture coordinates are the same, since the canvas has the size of the view.
        // An exposed rectangle that starts at (300, 200) therefore asks for the region from that
        // point and draws it there.
        const QImage part = view.region(exposed);
        if (!part.isNull())
            painter.drawImage(exposed.topLeft(), part);
    }

private:
    LanczosView view;
    QColor background = Qt::white;
};

namespace {

// The list holds guarded pointers that turn null when a guide is deleted, so guides need not
// remove themselves. Null entries stay until the next guide is constructed, and readers must skip
// them.
QList<QPointer<VisualGuide>> &guides()
{
    static QList<QPointer<VisualGuide>> list;
    return list;
}

QFont bold_font(const QString &family, int points)
{
    QFont font(family, points);
    font.setBold(true);
    return font;
}

QString background_rule(const QString &selector, const QString &color)
{
    return css_rule(selector, {{QStringLiteral("background-color"), color}});
}

} // namespace

VisualGuide::VisualGuide()
{
    guides().removeIf([](const QPointer<VisualGuide> &guide) { return guide.isNull(); });
    guides().append(this);
    setAttribute(Qt::WA_DeleteOnClose);
    // A QWidget subclass paints a style sheet background only with this attribute. The object name
    // set next is the one set_background_color() selects by, so the two must stay the same.
    setAttribute(Qt::WA_StyledBackground);
    setObjectName(QStringLiteral("visual_guide"));
    setWindowTitle(QStringLiteral("Talvo Visual Bible"));
    setFixedSize(800, 800);
    keep_inside_screen(this);

    const QString icon = app_file(QStringLiteral("orvane.ico"));
    // The icon is optional: a missing file is passed over silently, an unreadable one is reported
    // on the console, and the window opens in both cases.
    if (QFileInfo::exists(icon)) {
        QImageReader reader(icon);
        const QImage picture = reader.read();
        if (picture.isNull())
            console_line(QStringLiteral("Failed to set icon: ") + reader.errorString());
        else
            setWindowIcon(QIcon(QPixmap::fromImage(picture)));
    }
    set_background_color(
        theme_manager().get_theme_colors(theme_manager().get_current_theme()).window_bg);
}

// Until release() the unique_ptr owns the guide, so each early return deletes the half-built
// window. After that the guide deletes itself on close, and the caller must not delete it.
VisualGuide *VisualGuide::create()
{
    std::unique_ptr<VisualGuide> guide(new VisualGuide);
    const QString error = guide->load_data();
    if (!error.isEmpty()) {
        dialogs().critical(nullptr, QStringLiteral("Error"),
                           QStringLiteral("Failed to load data: ") + error);
        return nullptr;
    }

    const LanczosImage::Opened banner =
        LanczosImage::open(app_file(QStringLiteral("software_banner_bible_02.png")));
    if (banner.image.is_null()) {
        dialogs().critical(nullptr, QStringLiteral("Error"),
                           QStringLiteral("Failed to load banner image: ") + banner.error);
        return nullptr;
    }
    // The size matches the fixed size of the banner label and the 800 pixel width of the window,
    // so the three have to change together.
    guide->banner_image = banner.image.resized(QSize(800, 100));

    guide->build_widgets();
    // A list without items is not an error: the guide opens with an empty viewing area, and the
    // zoom methods return without effect because there is no current picture.
    if (!guide->items.empty()) {
        guide->picture_combo->setCurrentIndex(0);
        guide->show_item(0);
    }
    guide->apply_visual_theme(theme_manager().get_current_theme());
    guide->schedule_theme_check();
    return guide.release();
}

QList<VisualGuide *> VisualGuide::open_guides()
{
    QList<VisualGuide *> open;
    for (const QPointer<VisualGuide> &guide : std::as_const(guides())) {
        if (guide)
            open.append(guide);
    }
    return open;
}

QString VisualGuide::load_data()
{
    GuideData guide = read_visual_guide(app_file(QStringLiteral("bible_visualguide.xml")));
    // On failure the items are left untouched and the reader's message is passed on; create()
    // treats any text returned here as a reason to give up.
    if (!guide.items)
        return guide.error;
    items = std::move(*guide.items);
    return {};
}

void VisualGuide::build_widgets()
{
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);

    banner_row = new QFrame(this);
    banner_row->setObjectName(QStringLiteral("banner_frame"));
    auto *banner_layout = new QHBoxLayout(banner_row);
    banner_layout->setContentsMargins(0, 0, 0, 0);
    auto *banner = new QLabel(banner_row);
    banner->setObjectName(QStringLiteral("banner"));
    banner->setPixmap(QPixmap::fromImage(banner_image));
    banner->setFixedSize(800, 100);
    banner_layout->addWidget(banner);
    rows->addWidget(banner_row);

    top_bar = new QFrame(this);
    top_bar->setObjectName(QStringLiteral("top_bar"));
    auto *bar = new QHBoxLayout(top_bar);
    bar->setContentsMargins(0, 10, 0, 10);
    bar->setSpacing(0);
    bar->addSpacing(20);
    picture_combo = new QComboBox(top_bar);
    picture_combo->setObjectName(QStringLiteral("picture_combo"));
    picture_combo->setFont(bold_font(QStringLiteral("Roboto Condensed"), 10));
    picture_combo->setMinimumContentsLength(40);
    picture_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Entries go in with the order of the items, so a combo box index is also an item index.
    // navigate_prev() and navigate_next() rely on this when they pass the index to show_item().
    for (const GuideItem &item : items)
        picture_combo->addItem(item.name);
    // The activated signal comes only from a choice by the user, not from setCurrentIndex(). That
    // is why code that moves the selection calls show_item() itself, and why the picture is not
    // opened twice.
    connect(picture_combo, &QComboBox::activated, this, &VisualGuide::select_item);
    bar->addWidget(picture_combo);
    bar->addSpacing(20);

    const std::pair<QString, void (VisualGuide::*)()> actions[] = {
        {QStringLiteral("◄ Previous"), &VisualGuide::navigate_prev},
        {QStringLiteral("Next ►"), &VisualGuide::navigate_next},
        {QStringLiteral("Zoom -"), &VisualGuide::zoom_out},
        {QStringLiteral("Zoom +"), &VisualGuide::zoom_in},
        {QStringLiteral("Default"), &VisualGuide::reset_zoom},
    };
    for (const auto &[label, action] : actions) {
        auto *button = new QPushButton(label, top_bar);
        button->setFont(bold_font(QStringLiteral("Roboto Condensed"), 10));
        connect(button, &QPushButton::clicked, this, action);
        bar->addWidget(button);
        buttons.append(button);
    }
    // These indexes follow the order of the actions array above. Inserting or moving an action
    // there means adjusting the names here too.
    buttons[0]->setObjectName(QStringLiteral("previous_button"));
    buttons[1]->setObjectName(QStringLiteral("next_button"));
    buttons[2]->setObjectName(QStringLiteral("zoom_out_button"));
    buttons[3]->setObjectName(QStringLiteral("zoom_in_button"));
    buttons[4]->setObjectName(QStringLiteral("default_button"));

    bar->addStretch(1);
    plus_button = new QPushButton(QStringLiteral("+"), top_bar);
    plus_button->setObjectName(QStringLiteral("menu_button"));
    plus_button->setFont(QFont(QStringLiteral("Roboto Condensed"), 14));
    // QPushButton::setMenu() does not take ownership of the menu, so the button is made its parent
    // and deletes it.
    auto *menu = new QMenu(plus_button);
    menu->addAction(QStringLiteral("Save to JPG"), this, &VisualGuide::save_screenshot);
    plus_button->setMenu(menu);
    bar->addWidget(plus_button);
    bar->addSpacing(10);
    rows->addWidget(top_bar);

    name_strip = new QLabel(this);
    name_strip->setObjectName(QStringLiteral("name_strip"));
    name_strip->setTextFormat(Qt::PlainText);
    name_strip->setAlignment(Qt::AlignCenter);
    name_strip->setFont(bold_font(QStringLiteral("Trebuchet MS"), 14));
    rows->addWidget(name_strip);

    view_frame = new QFrame(this);
    view_frame->setObjectName(QStringLiteral("view_frame"));
    auto *view_layout = new QVBoxLayout(view_frame);
    view_layout->setContentsMargins(0, 0, 0, 0);
    scroll = new QScrollArea(view_frame);
    scroll->setObjectName(QStringLiteral("canvas_area"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    // Scroll bars that are always present keep the viewport the same size whatever the zoom, so
    // canvas_size() gives fitting a stable area that does not depend on the picture shown.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll->setWidgetResizable(false);
    canvas = new GuideCanvas;
    // The scroll area takes ownership of the canvas here. As it is not resizable by the area, the
    // canvas keeps the size that set_view() gives it, and this is what makes scrolling possible.
    scroll->setWidget(canvas);
    view_layout->addWidget(scroll);
    rows->addWidget(view_frame, 1);
}

QSize VisualGuide::canvas_size() const
{
    return scroll->viewport()->size();
}

void VisualGuide::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The first picture was fitted before the window was laid out; now the area has its size.
    if (!laid_out) {
        // The flag limits this to the first show event, so showing the window again later does not
        // discard the zoom the user has chosen.
        laid_out = true;
        fit_to_canvas();
    }
}

void VisualGuide::show_item(int index)
{
    // The negative check must come before the cast, which would turn -1 into a huge unsigned
    // number.
    if (index < 0 || std::size_t(index) >= items.size())
        return;
    const GuideItem &item = items[std::size_t(index)];
    name_strip->setText(item.name);
    LanczosImage::Opened opened = LanczosImage::open(item.image_path);
    if (opened.image.is_null()) {
        dialogs().critical(this, QStringLiteral("Error"),
                           QStringLiteral("Failed to load image: ") + opened.error);
        // Returning here leaves both current and current_path on the previous picture, so zooming
        // and saving still agree with what the canvas displays.
        return;
    }
    current = opened.image;
    fit_to_canvas();
    current_path = item.image_path;
}

void VisualGuide::select_item(int index)
{
    const QString name = picture_combo->itemText(index);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].name == name) {
            show_item(int(i));
            return;
        }
    }
}

void VisualGuide::navigate_prev()
{
    const int index = picture_combo->currentIndex();
    // Paging stops at the first entry instead of wrapping round. An index of -1, which an empty
    // combo box has, is caught as well.
    if (index <= 0)
        return;
    picture_combo->setCurrentIndex(index - 1);
    show_item(index - 1);
}

void VisualGuide::navigate_next()
{
    const int index = picture_combo->currentIndex();
    // With five entries the last index is 4, and 4 + 1 >= 5 ends the paging there.
    if (index < 0 || index + 1 >= picture_combo->count())
        return;
    picture_combo->setCurrentIndex(index + 1);
    show_item(index + 1);
}

void VisualGuide::zoom_in()
{
    // The leading :: picks the free function; without it the name would resolve to this member,
    // which takes no argument. The free function works out the new level, and apply_zoom() then
    // displays it.
    zoom_level = ::orvane::zoom_in(zoom_level);
    apply_zoom();
}

void VisualGuide::zoom_out()
{
    zoom_level = ::orvane::zoom_out(zoom_level);
    apply_zoom();
}

void VisualGuide::reset_zoom()
{
    fit_to_canvas();
}

// Derives the zoom level from the picture's own size and the visible area, replacing any level
// chosen before. It runs for each newly opened picture, at the first show and for the Default
// button.
void VisualGuide::fit_to_canvas()
{
    if (current.is_null())
        return;
    zoom_level = fit_zoom(current.size(), canvas_size());
    apply_zoom();
}

void VisualGuide::apply_zoom()
{
    if (current.is_null())
        return;
    // The view is always made from the full picture in current, not from the view on the canvas,
    // so repeated zooming does not add up resampling losses.
    LanczosView picture = current.resized_view(displayed_size(current.size(), zoom_level));
    if (picture.is_null())
        return;
    canvas->set_view(std::move(picture));
    // Each change of zoom starts again at the top left corner; the previous scroll position is not
    // carried over.
    scroll->horizontalScrollBar()->setValue(0);
    scroll->verticalScrollBar()->setValue(0);
}

void VisualGuide::save_screenshot()
{
    if (current.is_null()) {
        dialogs().warning(this, QStringLiteral("Warning"), QStringLiteral("No image to save."));
        return;
    }
    QString target = dialogs().save_file_name(this, QStringLiteral("Save to JPG"), QString(),
                                              QStringLiteral("JPEG files (*.jpg)"));
    if (target.isEmpty())
        return;
    // Only a name without a suffix is completed: "chart" becomes "chart.jpg", while "chart.jpeg"
    // stays as typed.
    if (QFileInfo(target).suffix().isEmpty())
        target += QStringLiteral(".jpg");
    // The source is the file of the current picture, not the canvas, so the zoom level and scroll
    // position play no part in what is saved.
    const QString error = save_as_jpeg(current_path, target);
    if (!error.isEmpty()) {
        dialogs().critical(this, QStringLiteral("Error"),
                           QStringLiteral("Failed to save image: ") + error);
        return;
    }
    dialogs().information(this, QStringLiteral("Save Successful"),
                          QStringLiteral("Image saved successfully!"));
}

void VisualGuide::set_background_color(const QString &color)
{
    // Selecting by object name keeps the colour on the window itself; a plain QWidget rule would
    // be inherited by all its child widgets.
    setStyleSheet(background_rule(QStringLiteral("QWidget#visual_guide"), color));
}

void VisualGuide::apply_visual_theme(const QString &theme_key)
{
    // Remembering the key first is what lets the timer in schedule_theme_check() tell a new theme
    // from the one in use. The widgets must already exist, so build_widgets() has to run before
    // this method.
    applied_theme_key = theme_key;
    const Theme colors = readable_theme(theme_manager().get_theme_colors(theme_key));
    set_background_color(colors.window_bg);
    // The canvas does its own painting and ignores style sheet backgrounds, so it gets the colour
    // directly.
    canvas->set_background(QColor(colors.window_bg));
    for (QWidget *area : {static_cast<QWidget *>(banner_row), static_cast<QWidget *>(top_bar),
                          static_cast<QWidget *>(view_frame)}) {
        area->setAttribute(Qt::WA_StyledBackground);
        area->setStyleSheet(
            background_rule(QStringLiteral("#") + area->objectName(), colors.window_bg));
    }
    scroll->viewport()->setStyleSheet(background_rule(QStringLiteral("QWidget"), colors.window_bg));
    name_strip->setStyleSheet(
        css_rule(QStringLiteral("QLabel"), {{QStringLiteral("background-color"), colors.text_bg},
                                            {QStringLiteral("color"), colors.text_fg}}));

    const QString button_style =
        css_rule(QStringLiteral("QPushButton"),
                 {{QStringLiteral("background-color"), colors.button_bg},
                  {QStringLiteral("color"), colors.button_fg},
                  {QStringLiteral("border"), QStringLiteral("none")},
                  {QStringLiteral("padding"), QStringLiteral("5px 10px")}}) +
        css_rule(QStringLiteral("QPushButton:pressed"),
                 {{QStringLiteral("background-color"), colors.button_hover},
                  {QStringLiteral("color"), colors.button_fg}});
    for (QPushButton *button : std::as_const(buttons))
        button->setStyleSheet(button_style);
    // Under the mouse the "+" takes the menu colours on the accent, and gives them back after.
    plus_button->setStyleSheet(button_style +
                               css_rule(QStringLiteral("QPushButton:hover"),
                                        {{QStringLiteral("background-color"), colors.accent_color},
                                         {QStringLiteral("color"), colors.menu_fg}}) +
                               css_rule(QStringLiteral("QPushButton::menu-indicator"),
                                        {{QStringLiteral("width"), QStringLiteral("0px")}}));

    picture_combo->setStyleSheet(
        css_rule(QStringLiteral("QComboBox"),
                 {{QStringLiteral("background-color"), colors.input_bg},
                  {QStringLiteral("color"), colors.input_fg},
                  {QStringLiteral("padding"), QStringLiteral("3px 6px")},
                  {QStringLiteral("border"), solid_border(colors.border_color)}}) +
        css_rule(QStringLiteral("QComboBox::drop-down"),
                 {{QStringLiteral("background-color"), colors.button_bg}}) +
        css_rule(QStringLiteral("QComboBox QAbstractItemView"),
                 {{QStringLiteral("background-color"), colors.input_bg},
                  {QStringLiteral("color"), colors.input_fg},
                  {QStringLiteral("selection-background-color"), colors.button_bg},
                  {QStringLiteral("selection-color"), colors.button_fg}}));
}

// Polls the theme manager twice a second, so a new theme reaches an open guide after about half a
// second. Sheets are rebuilt only when the key differs. The guide is the timer's parent, so the
// polling ends with it.
void VisualGuide::schedule_theme_check()
{
    if (theme_timer)
        return;
    theme_timer = new QTimer(this);
    theme_timer->setInterval(500);
    connect(theme_timer, &QTimer::timeout, this, [this] {
        const QString key = theme_manager().get_current_theme();
        if (key != applied_theme_key)
            apply_visual_theme(key);
    });
    theme_timer->start();
}

void bible_visual_guide_gui()
{
    const QPointer<VisualGuide> guide = VisualGuide::create();
    if (!guide)
        return;
    // The call returns when this guide is gone; a guide opened meanwhile runs its own loop
    // inside this one and touches nothing of this guide.
    QEventLoop loop;
    // The loop ends on destruction, not on hiding. If a second guide was opened from inside this
    // loop, this call can return only after that inner loop has ended too, even when this guide is
    // closed first.
    QObject::connect(guide, &QObject::destroyed, &loop, &QEventLoop::quit);
    guide->show();
    loop.exec();
}

void close_visual_window()
{
    // open_guides() returns a separate list, and closing deletes a guide through a deferred event,
    // so the pointers still to be visited are not invalidated by the close() calls themselves.
    for (VisualGuide *guide : VisualGuide::open_guides())
        guide->close();
}

} // namespace orvane
