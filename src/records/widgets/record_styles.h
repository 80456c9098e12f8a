#pragma once

#include "themes/contrast.h"
#include "themes/theme.h"

#include <QString>

namespace orvane {

// Rules the record windows add to the base style sheet for the kinds of widget it leaves in the
// window's own colours: lists read like the text views, date and time fields like line fields,
// the calendar's days like a list. Without them their text would be the theme's text colour on
// the window colour, which several themes make hard to read.
inline QString record_window_rules(const Theme &t)
{
    return QStringLiteral(
               "QListWidget { background-color: %1; color: %2; border: 1px solid %3; }"
               "QListWidget::item:selected { background-color: %4; color: %5; }"
               "QDateEdit, QTimeEdit { background-color: %6; color: %7; border: 1px solid %3;"
               " padding: 4px; }"
               "QCalendarWidget QAbstractItemView { background-color: %1; color: %2;"
               " selection-background-color: %4; selection-color: %5; }")
        .arg(t.text_bg, t.text_fg, t.border_color, t.tree_selected, t.button_fg, t.input_bg,
             t.input_fg);
}

// For windows whose labels all stand on the window colour: the theme's text colour there is too
// faint in several themes (the default theme's green on its slate), so a label takes the theme's
// colour that reads on it.
inline QString window_label_rule(const Theme &t)
{
    return QStringLiteral("QLabel { color: %1; }")
        .arg(legible_text_color(t.text_fg, t.window_bg, t));
}

} // namespace orvane
