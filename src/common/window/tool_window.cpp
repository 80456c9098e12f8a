/*
 * Sets up and colours the pieces that tool windows share: the icon, the link to theme changes, the
 * banner, the read-only view and the frame's controls. The widgets made here belong to the parent
 * passed in. At a theme change, colours go from the theme manager to the window's style sheet,
 * then to the single pieces, and a readable form of them goes back to the caller for its own
 * content.
 */
#include "common/window/tool_window.h"

#include "common/app_paths.h"
#include "common/window/text_view_actions.h"
#include "themes/contrast.h"
#include "themes/css_rule.h"
#include "themes/theme_manager.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTextEdit>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

void connect_tool_window_theme(QWidget *window,
                               const std::function<void(const QString &theme_key)> &apply_theme)
{
    window->setWindowIcon(QIcon(app_file(u"orvane.ico"_s)));
    // With `window` as the context object, Qt drops the connection when the window is destroyed,
    // so `apply_theme` may capture the window.
    QObject::connect(&theme_manager(), &ThemeManager::theme_changed, window, apply_theme);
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

QTextEdit *make_read_only_view(QWidget *parent, const QString &object_name)
{
    auto *view = new QTextEdit(parent);
    view->setObjectName(object_name);
    view->setReadOnly(true);
    // With this policy a right click emits customContextMenuRequested in place of Qt's own menu,
    // so nothing appears until the caller connects to that signal.
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    return view;
}

// A window without a banner, bar or search field leaves that pointer null and the piece is
// skipped. Entries in `controls` are used unchecked and must not be null.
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
                      {u"border"_s, frame}}));
    const QString control_text = legible_text_color(colors.button_fg, colors.button_bg, colors);
    for (QWidget *control : pieces.controls) {
        // The rule names the control's own class, so a drop-down and a button each take it.
        control->setStyleSheet(css_rule(QString::fromLatin1(control->metaObject()->className()),
                                        {{u"background-color"_s, colors.button_bg},
                                         {u"color"_s, control_text},
                                         {u"border"_s, frame}}));
    }
}

Theme apply_tool_frame_theme(QWidget *window,
                             TextViewActions &actions,
                             const QString &theme_key,
                             const ToolFramePieces &pieces)
{
    ThemeManager &manager = theme_manager();
    const Theme colors = manager.get_theme_colors(theme_key);
    // The family is stored before the style sheet is built, so that the sheet and later uses of
    // `actions` agree on the font. The size goes the other way: it is read from `actions`.
    actions.font_family = manager.get_font_family();
    window->setStyleSheet(
        manager.get_stylesheet(theme_key, actions.font_size, actions.font_family));
    // A widget's own style sheet wins over the one inherited from its window, so these rules hold
    // even where the window's sheet styles the same class. They use the theme's colours as they
    // are, not the readable form returned below.
    style_tool_frame(colors, pieces);
    return readable_theme(colors);
}

} // namespace orvane
