#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace orvane {

// One colour theme: the name users see and fifteen colour roles. Colours are Qt colour strings
// ("#2d3640", "white"), kept exactly as the table gives them.
struct Theme
{
    QString name;
    QString window_bg;
    QString text_bg;
    QString text_fg;
    QString menu_fg;
    QString button_bg;
    QString button_fg;
    QString button_hover;
    QString button_pressed;
    QString input_bg;
    QString input_fg;
    QString tree_bg;
    QString tree_fg;
    QString tree_selected;
    QString border_color;
    QString accent_color;

    friend bool operator==(const Theme &, const Theme &) = default;
};

// A theme with the key stored in files and passed in theme_changed ("royal_blue").
struct ThemeEntry
{
    QString key;
    Theme theme;

    friend bool operator==(const ThemeEntry &, const ThemeEntry &) = default;
};

// The fixed table of themes, in the order every theme menu and drop-down lists them: the fourteen
// colour themes, then "High Contrast".
const QList<ThemeEntry> &theme_table();

// True when `key` is a key of the table (exact, case-sensitive).
bool is_theme_key(const QString &key);

// The colours of `key`; a key that is not in the table gives the "default" theme.
Theme theme_colors(const QString &key);

// The display names in table order, for theme menus and drop-downs.
QStringList theme_display_names();

// The display name of `key`, or an empty string when the table has no such key.
QString theme_display_name(const QString &key);

// The key of the first theme whose display name equals `display_name`, or an empty string.
QString theme_key_for_display_name(const QString &display_name);

} // namespace orvane
