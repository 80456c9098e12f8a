#pragma once

#include "themes/contrast.h"
#include "themes/theme.h"

#include <QString>

namespace orvane {

// The ground and text of a day the reading plan shows as completed.
inline constexpr QStringView COMPLETED_DAY_GROUND = u"#2ecc71";
inline constexpr QStringView COMPLETED_DAY_TEXT = u"#000000";

// Rules the record windows add to the base style sheet for the kinds of widget it leaves in the
// window's own colours: lists read like the text views, date and time fields like line fields,
// the calendar's days (and its header cells, on the view's alternate ground) like a list, its
// selected day on a ground that cannot be taken for a completed day's. Each text takes the
// theme's colour that reads on its ground.
inline QString record_window_rules(const Theme &t)
{
    const QString text = legible_text_color(t.text_fg, t.text_bg, t);
    const QString selected = legible_text_color(t.button_fg, t.tree_selected, t);
    const QString selected_day =
        distinct_mark_ground(COMPLETED_DAY_GROUND.toString(), t.text_bg, t);
    return QStringLiteral(
               "QListWidget { background-color: %1; color: %2; border: 1px solid %3; }"
               "QListWidget::item:selected { background-color: %4; color: %5; }"
               "QDateEdit, QTimeEdit { background-color: %6; color: %7; border: 1px solid %3;"
               " padding: 4px; }"
               "QCalendarWidget QAbstractItemView { background-color: %1; color: %2;"
               " alternate-background-color: %1; selection-background-color: %8;"
               " selection-color: %9; }")
        .arg(t.text_bg, text, t.border_color, t.tree_selected, selected, t.input_bg,
             legible_text_color(t.input_fg, t.input_bg, t), selected_day,
             legible_text_color(t.button_fg, selected_day, t));
}

} // namespace orvane
