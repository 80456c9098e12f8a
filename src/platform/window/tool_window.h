#pragma once

#include "themes/theme.h"

#include <QList>
#include <QSize>
#include <QString>

#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QMenuBar;
class QMargins;
class QRect;
class QTextEdit;
class QWidget;

namespace orvane {

class TextViewActions;

// What every tool window does alike at construction: the program's icon ("orvane.ico"), its
// `apply_theme` called at every theme change, for as long as `window` lives, and its first
// showing inside the screen (keep_inside_screen). The window applies the current theme itself,
// at the point of its construction where it needs it.
void connect_tool_window_theme(QWidget *window,
                               const std::function<void(const QString &theme_key)> &apply_theme);

// Where a window whose inside is `geometry`, with `frame` around it, lies wholly inside `area`:
// moved no further than it must, and shrunk where it is larger than the area.
QRect placed_inside(const QRect &geometry, const QMargins &frame, const QRect &area);

// When `window` is first shown, it is made to lie inside the available area of its screen (a
// window placed by the system is only shrunk where it is too large), so a window given a fixed
// place and size opens whole on a small screen too.
void keep_inside_screen(QWidget *window);

// `field` made at least wide enough to show its whole placeholder in the font and padding its
// style sheet gives it now.
void fit_placeholder(QLineEdit *field);

// The key of the theme in use, for a window's first theme application.
QString current_theme_key();

// A banner: a frame (object name "banner_frame") holding `image_name` from the application
// directory, scaled smoothly to fit `fit` keeping its aspect ratio, centred. A missing picture
// leaves the frame empty. The label is the frame's only child.
QFrame *make_banner(QWidget *parent, const QString &image_name, QSize fit = QSize(800, 100));

// The name a screen reader announces `control` by and, where the name alone does not say it, what
// it does. A date or time field and a calendar hand the focus to an inner editor or day grid of
// their own: those are named alike, or the reader would meet them nameless.
void name_for_screen_reader(QWidget *control, const QString &name, const QString &description = {});

// Makes Tab go through `controls` in the order given, the order they are read in on screen, where
// the order they were made in (which Tab follows by default) differs: a view made before the row
// of buttons above it, say. Null entries are passed over.
void tab_in_reading_order(const QList<QWidget *> &controls);

// F10 opens the first menu of `bar`, as on the desktops the program runs on, and the arrows go on
// from there: the bar's titles carry no mnemonics, so it would be out of the keyboard's reach.
void open_menus_by_f10(QMenuBar *bar);

// A tool window's read-only text view named `object_name`, whose context menu the window builds
// itself (customContextMenuRequested).
QTextEdit *make_read_only_view(QWidget *parent, const QString &object_name);

// The pieces of a reference window's frame that every theme restyles alike; each is styled only
// when the window has it.
struct ToolFramePieces
{
    QFrame *banner = nullptr;          // on the window colour
    QFrame *bar = nullptr;             // the row of controls, on the window colour
    QLineEdit *search_input = nullptr; // the field colours, framed 1px in the border colour
    QList<QWidget *> controls;         // buttons and drop-downs: the button colours, so framed
};

// Gives the pieces the colours of `colors`.
void style_tool_frame(const Theme &colors, const ToolFramePieces &pieces);

// What of a tool window takes the theme's look, beyond the base sheet.
struct ToolTheme
{
    int font_size = 12;
    QString font_family; // empty: the theme manager's
    // Lists, date and time fields and the calendar drawn as the text views are (record windows).
    bool record_rules = false;
    // A window around a shared text view: `actions` reads the font family again, the sheet takes
    // the view's text size in that family, the pieces their colours, and each field with a
    // placeholder the width to show it. The window ends with actions->apply_theme(theme_key).
    TextViewActions *actions = nullptr;
    ToolFramePieces pieces;
};

// The one way a tool window takes a theme: `window` gets the base sheet of `theme_key` with what
// `how` adds. Returns the theme's colours for what the window styles itself, each text colour
// readable on its own ground (readable_theme).
Theme apply_tool_theme(QWidget *window, const QString &theme_key, const ToolTheme &how = {});

} // namespace orvane
