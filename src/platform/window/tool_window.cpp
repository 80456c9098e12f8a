#include "platform/window/tool_window.h"

#include "common/app_paths.h"
#include "platform/window/record_styles.h"
#include "platform/window/text_view_actions.h"
#include "themes/contrast.h"
#include "themes/css_rule.h"
#include "themes/stylesheet.h"
#include "themes/theme_manager.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

void place_inside_screen(QWidget *window)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QMargins frame = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    // Before the first showing the system has not said how thick its frame is: a title bar is
    // reckoned with.
    if (frame.isNull())
        frame.setTop(window->style()->pixelMetric(QStyle::PM_TitleBarHeight));
    const QRect area = screen->availableGeometry();
    const QRect placed = placed_inside(window->geometry(), frame, area);
    const bool fills_width = placed.width() >= area.width() - frame.left() - frame.right();
    const bool fills_height = placed.height() >= area.height() - frame.top() - frame.bottom();
    if (window->minimumSize() == window->maximumSize()) {
        if (placed.size() != window->size())
            window->setFixedSize(placed.size());
    } else if (fills_width || fills_height) {
        // A window as large as the screen allows stays so: a layout that later asks for more
        // would otherwise push it past the edge again.
        window->setMinimumSize(window->minimumSize().boundedTo(placed.size()));
    }
    if (window->testAttribute(Qt::WA_Moved))
        window->setGeometry(placed);
    else
        window->resize(placed.size());
}

// Places its window at the first showing, then goes.
class ScreenPlacement : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == parent()) {
            auto *window = static_cast<QWidget *>(watched);
            place_inside_screen(window);
            // Its sheet, applied to the children as they are first shown, can still make the
            // layout ask for more: placed once more when that has settled.
            QTimer::singleShot(0, window, [window] { place_inside_screen(window); });
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

} // namespace

QRect placed_inside(const QRect &geometry, const QMargins &frame, const QRect &area)
{
    const QSize room(std::max(1, area.width() - frame.left() - frame.right()),
                     std::max(1, area.height() - frame.top() - frame.bottom()));
    const QSize size = geometry.size().boundedTo(room);
    const int left = area.left() + frame.left();
    const int top = area.top() + frame.top();
    return QRect(std::clamp(geometry.x(), left, left + room.width() - size.width()),
                 std::clamp(geometry.y(), top, top + room.height() - size.height()), size.width(),
                 size.height());
}

void fit_placeholder(QLineEdit *field)
{
    field->ensurePolished();
    const QFontMetrics metrics(field->font());
    // The field's size hint makes room for 17 "x" besides its frame, margins and padding; the
    // placeholder needs the same besides its own width, and a pixel for the cursor.
    const int besides = field->sizeHint().width() - 17 * metrics.horizontalAdvance(u'x');
    field->setMinimumWidth(metrics.horizontalAdvance(field->placeholderText()) + besides + 1);
}

void keep_inside_screen(QWidget *window)
{
    window->installEventFilter(new ScreenPlacement(window));
}

void connect_tool_window_theme(QWidget *window,
                               const std::function<void(const QString &theme_key)> &apply_theme)
{
    window->setWindowIcon(QIcon(app_file(u"orvane.ico"_s)));
    QObject::connect(&theme_manager(), &ThemeManager::theme_changed, window, apply_theme);
    keep_inside_screen(window);
}

QString current_theme_key()
{
    return theme_manager().get_current_theme();
}

QFrame *make_banner(QWidget *parent, const QString &image_name, QSize fit)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(u"banner_frame"_s);
    auto *layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(frame);
    label->setObjectName(u"banner_label"_s);
    label->setAlignment(Qt::AlignCenter);
    const QPixmap picture(app_file(image_name));
    if (!picture.isNull())
        label->setPixmap(picture.scaled(fit, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    layout->addWidget(label);
    frame->setMaximumHeight(fit.height());
    return frame;
}

void name_for_screen_reader(QWidget *control, const QString &name, const QString &description)
{
    control->setAccessibleName(name);
    if (!description.isEmpty())
        control->setAccessibleDescription(description);
    if (qobject_cast<QAbstractSpinBox *>(control) || qobject_cast<QCalendarWidget *>(control)) {
        for (QWidget *inner : control->findChildren<QWidget *>()) {
            if (inner->focusPolicy() != Qt::NoFocus && inner->accessibleName().isEmpty() &&
                (qobject_cast<QLineEdit *>(inner) || qobject_cast<QAbstractItemView *>(inner)))
                inner->setAccessibleName(name);
        }
    }
}

void tab_in_reading_order(const QList<QWidget *> &controls)
{
    QList<QWidget *> order;
    for (QWidget *control : controls) {
        if (control)
            order.append(control);
    }
    if (order.isEmpty())
        return;
    // Tab goes round the window, and Qt takes a chain that is in order once round as in order
    // already, whatever control it starts from: the window's first Tab would still land on a
    // control made early. Taking the focus for a moment, the window is where the order starts.
    QWidget *window = order.front()->window();
    const Qt::FocusPolicy policy = window->focusPolicy();
    window->setFocusPolicy(Qt::TabFocus);
    QWidget *previous = window;
    for (QWidget *control : std::as_const(order)) {
        QWidget::setTabOrder(previous, control);
        previous = control;
    }
    window->setFocusPolicy(policy);
}

void open_menus_by_f10(QMenuBar *bar)
{
    auto *f10 = new QShortcut(QKeySequence(Qt::Key_F10), bar->window());
    QObject::connect(f10, &QShortcut::activated, bar, [bar] {
        for (QAction *menu : bar->actions()) {
            if (menu->isVisible() && menu->isEnabled()) {
                bar->setActiveAction(menu);
                return;
            }
        }
    });
}

QTextEdit *make_read_only_view(QWidget *parent, const QString &object_name)
{
    auto *view = new QTextEdit(parent);
    view->setObjectName(object_name);
    view->setReadOnly(true);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    return view;
}

void style_tool_frame(const Theme &colors, const ToolFramePieces &pieces)
{
    const QString frame = solid_border(colors.border_color);
    if (pieces.banner)
        pieces.banner->setStyleSheet(
            css_rule(u"QFrame#banner_frame"_s, {{u"background-color"_s, colors.window_bg}}));
    if (pieces.bar)
        pieces.bar->setStyleSheet(
            css_rule(u"QFrame#top_bar"_s, {{u"background-color"_s, colors.window_bg}}));
    if (pieces.search_input)
        pieces.search_input->setStyleSheet(
            css_rule(u"QLineEdit"_s,
                     {{u"background-color"_s, colors.input_bg},
                      {u"color"_s, legible_text_color(colors.input_fg, colors.input_bg, colors)},
                      {u"border"_s, frame}}) +
            focus_ring_rule(colors, u"QLineEdit"_s));
    const QString control_text = legible_text_color(colors.button_fg, colors.button_bg, colors);
    for (QWidget *control : pieces.controls) {
        // The rule names the control's own class, so a drop-down and a button each take it.
        const QString kind = QString::fromLatin1(control->metaObject()->className());
        control->setStyleSheet(css_rule(kind, {{u"background-color"_s, colors.button_bg},
                                               {u"color"_s, control_text},
                                               {u"border"_s, frame}}) +
                               focus_ring_rule(colors, kind));
    }
}

Theme apply_tool_theme(QWidget *window, const QString &theme_key, const ToolTheme &how)
{
    ThemeManager &manager = theme_manager();
    const Theme colors = manager.get_theme_colors(theme_key);
    int size = how.font_size;
    QString family = how.font_family;
    if (how.actions) {
        how.actions->font_family = manager.get_font_family();
        size = how.actions->font_size;
        family = how.actions->font_family;
    }
    QString sheet = manager.get_stylesheet(theme_key, size,
                                           family.isEmpty() ? std::nullopt
                                                            : std::optional<QString>(family));
    if (how.record_rules)
        sheet += record_window_rules(colors);
    window->setStyleSheet(sheet);
    if (how.actions) {
        style_tool_frame(colors, how.pieces);
        for (QLineEdit *field : window->findChildren<QLineEdit *>()) {
            if (!field->placeholderText().isEmpty())
                fit_placeholder(field);
        }
    }
    return readable_theme(colors);
}

} // namespace orvane
