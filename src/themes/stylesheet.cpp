#include "themes/stylesheet.h"

#include "themes/contrast.h"
#include "themes/css_rule.h"
#include "themes/theme.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

// A family name goes inside a double-quoted style-sheet string; a quote, backslash or line break
// from an edited preferences file would end that string early and break the whole sheet.
QString quoted_family_list(const QString &family)
{
    QString clean = family;
    clean.removeIf(
        [](QChar c) { return c == u'"' || c == u'\\' || c == u'\n' || c == u'\r' || c == u'\f'; });
    return u"\""_s + clean + u"\", Arial, sans-serif"_s;
}

// An arrow for the sub-control `selector` ("QScrollBar::up-arrow:vertical"), drawn like the
// drop-down's: the edge `base_edge` opposite its point in `color`, the sides all but transparent.
QString border_arrow(const QString &selector, const QString &base_edge, const QString &color)
{
    return css_rule(selector, {{u"width"_s, u"0px"_s},
                               {u"height"_s, u"0px"_s},
                               {u"border-left"_s, u"4px solid rgba(0, 0, 0, 2)"_s},
                               {u"border-right"_s, u"4px solid rgba(0, 0, 0, 2)"_s},
                               {base_edge, u"5px solid "_s + color}});
}

// A scroll bar's arrow pointing `direction` ("up", "down").
QString scroll_arrow(const QString &direction, const QString &base_edge, const QString &color)
{
    return border_arrow(u"QScrollBar::"_s + direction + u"-arrow:vertical"_s, base_edge, color);
}

} // namespace

QString text_view_legibility_rule(const QString &theme_key, const QString &selector)
{
    const Theme t = theme_colors(theme_key);
    return css_rule(selector, {{u"color"_s, legible_text_color(t.text_fg, t.text_bg, t)}});
}

QString legibility_rules(const QString &theme_key)
{
    const Theme t = theme_colors(theme_key);
    const bool is_default = theme_key == u"default"_s;
    const QString combo_fg = is_default ? u"white"_s : t.button_fg;
    const QString list_fg = is_default ? u"black"_s : t.text_fg;
    // Where a theme's colour for a text hardly stands out from the ground the rules above put it
    // on (the default theme's green labels on its slate, its white on its green buttons), the text
    // takes the theme's colour that reads there; a text already readable keeps its colour.
    const QString on_window = legible_text_color(t.text_fg, t.window_bg, t);
    const QString on_button = legible_text_color(t.button_fg, t.button_bg, t);
    const QString on_combo = legible_text_color(combo_fg, t.button_bg, t);
    const QString list_text = legible_text_color(list_fg, t.text_bg, t);
    const QString selected_text = legible_text_color(combo_fg, t.tree_selected, t);
    // The check box's mark stands on the window colour, like its label.
    const QString mark = on_window;
    const QString rules[] = {
        css_rule(u"QLabel, QCheckBox, QRadioButton, QGroupBox, QToolButton, QPlainTextEdit"_s,
                 {{u"color"_s, on_window}}),
        text_view_legibility_rule(theme_key, u"QTextEdit"_s),
        css_rule(u"QPushButton"_s, {{u"color"_s, on_button}}),
        css_rule(u"QLineEdit"_s, {{u"color"_s, legible_text_color(t.input_fg, t.input_bg, t)}}),
        css_rule(u"QComboBox, QComboBox:checked, QComboBox:on"_s, {{u"color"_s, on_combo}}),
        css_rule(u"QComboBox::down-arrow"_s, {{u"border-top-color"_s, on_combo}}),
        css_rule(u"QTreeWidget, QTreeView"_s,
                 {{u"color"_s, legible_text_color(t.tree_fg, t.tree_bg, t)}}),
        css_rule(u"QTreeView::item:selected"_s,
                 {{u"color"_s, legible_text_color(t.button_fg, t.tree_selected, t)}}),
        // The calendar's header cells stand on the view's alternate ground, which no rule sets:
        // the style's own light grey, under the theme's text colour.
        css_rule(u"QCalendarWidget QAbstractItemView"_s,
                 {{u"alternate-background-color"_s, t.window_bg}, {u"color"_s, on_window}}),
        // A message box shows its text on the window colour, where several themes' text colour
        // can hardly be seen.
        css_rule(u"QMessageBox QLabel"_s, {{u"color"_s, on_window}}),
        css_rule(u"QComboBox QAbstractItemView"_s,
                 {{u"color"_s, list_text}, {u"selection-color"_s, selected_text}}),
        // The open list's entries are painted with these, not with the list's own colours.
        css_rule(u"QComboBox::item"_s, {{u"color"_s, list_text}}),
        css_rule(u"QComboBox::item:selected"_s, {{u"color"_s, selected_text}}),
        // Entries that cannot be chosen (a version whose file is missing) read as such.
        css_rule(u"QComboBox QAbstractItemView::item:disabled"_s,
                 {{u"color"_s, disabled_text_color(list_text, t.text_bg, disabled_text_contrast(t))}}),
        css_rule(u"QMenu::item:disabled"_s,
                 {{u"color"_s, disabled_text_color(t.menu_fg, t.window_bg, disabled_text_contrast(t))}}),
        // In a whole book the handle would otherwise shrink to nothing.
        css_rule(u"QScrollBar::handle:vertical"_s, {{u"min-height"_s, u"24px"_s}}),
        // Lists, the file dialog's side panel and every view's column headers stand on the
        // window colour, like the labels.
        css_rule(u"QListView, QHeaderView"_s, {{u"color"_s, on_window}}),
        css_rule(u"QHeaderView::section"_s, {{u"background-color"_s, t.window_bg},
                                             {u"color"_s, on_window},
                                             {u"border"_s, u"none"_s},
                                             {u"border-right"_s, solid_border(t.border_color)},
                                             {u"border-bottom"_s, solid_border(t.border_color)},
                                             {u"padding"_s, u"2px 4px"_s}}),
        // A button that cannot be pressed reads as such: its rule's colour would otherwise hold
        // in every state.
        css_rule(u"QPushButton:disabled"_s,
                 {{u"color"_s, disabled_text_color(on_button, t.button_bg, disabled_text_contrast(t))}}),
        // Once the scroll bar is styled, its end buttons lose the platform's arrows and show as
        // empty boxes: they take arrows drawn as triangles, like the drop-down's.
        css_rule(u"QScrollBar:vertical"_s, {{u"margin"_s, u"12px 0px 12px 0px"_s}}),
        css_rule(u"QScrollBar::sub-line:vertical, QScrollBar::add-line:vertical"_s,
                 {{u"background-color"_s, t.window_bg},
                  {u"border"_s, solid_border(t.border_color)},
                  {u"height"_s, u"12px"_s},
                  {u"subcontrol-origin"_s, u"margin"_s}}),
        css_rule(u"QScrollBar::sub-line:vertical"_s, {{u"subcontrol-position"_s, u"top"_s}}),
        css_rule(u"QScrollBar::add-line:vertical"_s, {{u"subcontrol-position"_s, u"bottom"_s}}),
        scroll_arrow(u"up"_s, u"border-bottom"_s, on_window),
        scroll_arrow(u"down"_s, u"border-top"_s, on_window),
        // The arrow's borders would draw a bar: Qt cuts an edge's ends on the slant only where
        // the edges beside it show, and fills the whole sub-control. With no content and side
        // edges all but transparent (alpha 2 of 255), the top edge is the triangle described.
        css_rule(u"QComboBox::down-arrow"_s,
                 {{u"width"_s, u"0px"_s},
                  {u"height"_s, u"0px"_s},
                  {u"border-left"_s, u"5px solid rgba(0, 0, 0, 2)"_s},
                  {u"border-right"_s, u"5px solid rgba(0, 0, 0, 2)"_s}}),
        // A styled indicator loses the platform's tick: an empty box when off, the box filled
        // and ticked when on, both in a colour that stands out from the window.
        css_rule(u"QCheckBox::indicator"_s, {{u"width"_s, u"12px"_s},
                                             {u"height"_s, u"12px"_s},
                                             {u"border"_s, u"2px solid "_s + mark},
                                             {u"border-radius"_s, u"2px"_s},
                                             {u"background-color"_s, t.window_bg}}),
        css_rule(u"QCheckBox::indicator:checked"_s,
                 {{u"background-color"_s, mark},
                  {u"image"_s, u"url(:/themes/tick_"_s + black_or_white_on(mark) + u".xpm)"_s}}),
    };
    QString sheet;
    for (const QString &rule : rules) {
        if (!sheet.isEmpty())
            sheet += u'\n';
        sheet += rule;
    }
    return sheet;
}

QString focus_ring_rule(const Theme &theme, const QString &selectors)
{
    if (!is_high_contrast(theme))
        return {};
    QStringList focused = selectors.split(u',');
    for (QString &selector : focused)
        selector = selector.trimmed() + u":focus"_s;
    // The margin the frame gives up for the ring keeps the control's inside where it was: a view
    // or a spin box places its inside once, and would cover half the ring otherwise.
    return css_rule(focused.join(u", "_s),
                    {{u"margin"_s, u"0px"_s},
                     {u"border"_s, u"%1px solid %2"_s.arg(FOCUS_RING_WIDTH).arg(theme.accent_color)}});
}

QString high_contrast_rules(const QString &theme_key)
{
    const Theme t = theme_colors(theme_key);
    if (!is_high_contrast(t))
        return {};
    const QString frame = solid_border(t.border_color);
    const QString clear_ring = u"%1px solid transparent"_s.arg(FOCUS_RING_WIDTH);
    const QString frame_margin = u"%1px"_s.arg(FOCUS_RING_WIDTH - 1);
    const QString rules[] = {
        // A framed control keeps room outside its frame for the ring, so the focus moves
        // nothing. Kinds the base rules leave to the platform's frame get the border colour's.
        css_rule(u"QListView, QTableView, QPlainTextEdit, QAbstractSpinBox, QScrollArea"_s,
                 {{u"border"_s, frame}}),
        css_rule(u"QPushButton, QLineEdit, QComboBox, QAbstractSpinBox, QAbstractScrollArea"_s,
                 {{u"margin"_s, frame_margin}}),
        // A spin box's field is a line edit of its own: framed too, it would cover the ring.
        css_rule(u"QAbstractSpinBox QLineEdit"_s, {{u"margin"_s, u"0px"_s},
                                                   {u"border"_s, u"none"_s},
                                                   {u"padding"_s, u"0px 4px"_s}}),
        // Its buttons would be black on black: framed, with the arrows drawn as triangles.
        css_rule(u"QAbstractSpinBox::up-button, QAbstractSpinBox::down-button"_s,
                 {{u"background-color"_s, t.button_bg},
                  {u"border"_s, frame},
                  {u"width"_s, u"16px"_s}}),
        css_rule(u"QAbstractSpinBox::up-button:hover, QAbstractSpinBox::down-button:hover"_s,
                 {{u"background-color"_s, t.button_hover}}),
        border_arrow(u"QAbstractSpinBox::up-arrow"_s, u"border-bottom"_s, t.text_fg),
        border_arrow(u"QAbstractSpinBox::down-arrow"_s, u"border-top"_s, t.text_fg),
        // Controls drawn without a frame get a clear one, which the focus colours.
        css_rule(u"QCheckBox, QRadioButton, QSlider, QToolButton"_s, {{u"border"_s, clear_ring}}),
        // The platform's groove and handle hardly show on black.
        css_rule(u"QSlider::groove:horizontal"_s, {{u"background-color"_s, t.border_color},
                                                    {u"height"_s, u"4px"_s},
                                                    {u"margin"_s, u"0px 4px"_s}}),
        css_rule(u"QSlider::groove:vertical"_s, {{u"background-color"_s, t.border_color},
                                                  {u"width"_s, u"4px"_s},
                                                  {u"margin"_s, u"4px 0px"_s}}),
        css_rule(u"QSlider::handle:horizontal"_s, {{u"background-color"_s, t.text_fg},
                                                    {u"width"_s, u"10px"_s},
                                                    {u"margin"_s, u"-6px 0px"_s},
                                                    {u"border-radius"_s, u"3px"_s}}),
        css_rule(u"QSlider::handle:vertical"_s, {{u"background-color"_s, t.text_fg},
                                                  {u"height"_s, u"10px"_s},
                                                  {u"margin"_s, u"0px -6px"_s},
                                                  {u"border-radius"_s, u"3px"_s}}),
        css_rule(u"QTabBar::tab"_s, {{u"background-color"_s, t.button_bg},
                                     {u"color"_s, t.button_fg},
                                     {u"border"_s, frame},
                                     {u"margin"_s, frame_margin},
                                     {u"padding"_s, u"6px 12px"_s}}),
        css_rule(u"QTabBar::tab:selected"_s, {{u"background-color"_s, t.tree_selected}}),
        // Tips are drawn as labels on the window colour unless told otherwise; framed, they stand
        // apart from the window under them.
        css_rule(u"QToolTip"_s, {{u"background-color"_s, t.window_bg},
                                 {u"color"_s, t.text_fg},
                                 {u"border"_s, frame},
                                 {u"padding"_s, u"4px"_s}}),
        // The handle in the button colour would hardly show on the black groove.
        css_rule(u"QScrollBar::handle:vertical"_s, {{u"background-color"_s, t.border_color}}),
        css_rule(u"QScrollBar::handle:vertical:hover"_s, {{u"background-color"_s, t.accent_color}}),
        // Later than every rule above and more specific than each plain one, so the ring wins
        // over any frame they give.
        focus_ring_rule(t, u"QPushButton, QPushButton#fontSizeButton, QToolButton, QLineEdit, "
                           "QComboBox, QAbstractSpinBox, QCheckBox, QRadioButton, QSlider, "
                           "QAbstractScrollArea, QTextEdit, QPlainTextEdit, QListView, QTreeView, "
                           "QTreeWidget, QTableView, QTabBar::tab"_s),
    };
    QString sheet;
    for (const QString &rule : rules) {
        if (!sheet.isEmpty())
            sheet += u'\n';
        sheet += rule;
    }
    return sheet;
}

QString text_view_rule(const QString &theme_key,
                       int font_size,
                       const QString &font_family,
                       const QString &selector)
{
    const Theme t = theme_colors(theme_key);
    return css_rule(selector, {{u"background-color"_s, t.text_bg},
                               {u"color"_s, t.text_fg},
                               {u"border"_s, solid_border(t.border_color)},
                               {u"font-size"_s, QString::number(font_size) + u"px"_s},
                               {u"font-family"_s, quoted_family_list(font_family)}});
}

QString build_stylesheet(const QString &theme_key, int font_size, const QString &font_family)
{
    const Theme t = theme_colors(theme_key);
    const QString f = quoted_family_list(font_family);
    // The default theme's green text is unreadable on its green drop-downs, so the drop-down keeps
    // white text and its open list black text; every other theme uses its own roles.
    const bool is_default = theme_key == u"default"_s;
    const QString combo_fg = is_default ? u"white"_s : t.button_fg;
    const QString list_fg = is_default ? u"black"_s : t.text_fg;
    const QString px12 = u"12px"_s;
    const QString bold = u"bold"_s;

    const QString rules[] = {
        css_rule(
            u"QMainWindow"_s,
            {{u"background-color"_s, t.window_bg}, {u"color"_s, t.text_fg}, {u"font-family"_s, f}}),
        css_rule(
            u"QWidget"_s,
            {{u"background-color"_s, t.window_bg}, {u"color"_s, t.text_fg}, {u"font-family"_s, f}}),
        text_view_rule(theme_key, font_size, font_family, u"QTextEdit"_s),
        css_rule(u"QPushButton"_s, {{u"background-color"_s, t.button_bg},
                                    {u"color"_s, t.button_fg},
                                    {u"border"_s, solid_border(t.border_color)},
                                    {u"padding"_s, u"8px 16px"_s},
                                    {u"font-size"_s, px12},
                                    {u"font-family"_s, f},
                                    {u"font-weight"_s, bold},
                                    {u"border-radius"_s, u"4px"_s}}),
        css_rule(u"QPushButton:hover"_s, {{u"background-color"_s, t.button_hover}}),
        css_rule(u"QPushButton:pressed"_s, {{u"background-color"_s, t.button_pressed}}),
        u"/* Font size buttons - always dark with white text */\n"_s +
            css_rule(u"QPushButton#fontSizeButton"_s, {{u"background-color"_s, u"#1e242b"_s},
                                                       {u"color"_s, u"white"_s},
                                                       {u"font-weight"_s, bold},
                                                       {u"font-size"_s, px12},
                                                       {u"font-family"_s, f},
                                                       {u"border"_s, u"1px solid #4a5568"_s},
                                                       {u"border-radius"_s, u"3px"_s},
                                                       {u"padding"_s, u"2px 4px"_s}}),
        css_rule(u"QPushButton#fontSizeButton:hover"_s, {{u"background-color"_s, u"#3d4a5a"_s}}),
        css_rule(u"QPushButton#fontSizeButton:pressed"_s, {{u"background-color"_s, u"#2d3a4a"_s}}),
        css_rule(u"QLineEdit"_s, {{u"background-color"_s, t.input_bg},
                                  {u"color"_s, t.input_fg},
                                  {u"border"_s, solid_border(t.border_color)},
                                  {u"padding"_s, u"8px"_s},
                                  {u"font-size"_s, px12},
                                  {u"font-family"_s, f}}),
        css_rule(u"QComboBox"_s, {{u"background-color"_s, t.button_bg},
                                  {u"color"_s, combo_fg},
                                  {u"border"_s, solid_border(t.border_color)},
                                  {u"padding"_s, u"8px"_s},
                                  {u"font-size"_s, px12},
                                  {u"font-family"_s, f},
                                  {u"font-weight"_s, bold}}),
        css_rule(u"QComboBox:checked, QComboBox:on"_s, {{u"color"_s, t.button_fg}}),
        css_rule(u"QComboBox::drop-down"_s, {{u"border"_s, u"none"_s}}),
        // The arrow is a small downward triangle drawn with borders, so no image is needed.
        css_rule(u"QComboBox::down-arrow"_s, {{u"image"_s, u"none"_s},
                                              {u"border-left"_s, u"5px solid transparent"_s},
                                              {u"border-right"_s, u"5px solid transparent"_s},
                                              {u"border-top"_s, u"5px solid "_s + combo_fg}}),
        css_rule(u"QComboBox QAbstractItemView"_s,
                 {{u"background-color"_s, t.text_bg},
                  {u"color"_s, list_fg},
                  {u"selection-background-color"_s, t.tree_selected},
                  {u"selection-color"_s, combo_fg},
                  {u"border"_s, solid_border(t.border_color)}}),
        // A combo box paints its list's entries with its own text colour unless they have a
        // rule of their own: without these, the white text of a green box lands on the white
        // list and no entry but the selected one can be read.
        css_rule(u"QComboBox::item"_s, {{u"color"_s, list_fg}}),
        css_rule(u"QComboBox::item:selected"_s, {{u"color"_s, combo_fg}}),
        css_rule(u"QTreeWidget"_s, {{u"background-color"_s, t.tree_bg},
                                    {u"color"_s, t.tree_fg},
                                    {u"border"_s, solid_border(t.border_color)},
                                    {u"font-size"_s, px12},
                                    {u"font-family"_s, f}}),
        css_rule(u"QTreeWidget::item:selected"_s, {{u"background-color"_s, t.tree_selected}}),
        css_rule(u"QTreeView"_s, {{u"background-color"_s, t.tree_bg},
                                  {u"color"_s, t.tree_fg},
                                  {u"border"_s, solid_border(t.border_color)},
                                  {u"font-size"_s, px12},
                                  {u"font-family"_s, f}}),
        css_rule(u"QTreeView::item"_s, {{u"padding"_s, u"4px"_s}}),
        css_rule(u"QTreeView::item:selected"_s,
                 {{u"background-color"_s, t.tree_selected}, {u"color"_s, t.button_fg}}),
        css_rule(u"QLabel"_s,
                 {{u"color"_s, t.text_fg}, {u"font-size"_s, px12}, {u"font-family"_s, f}}),
        css_rule(u"QMenuBar"_s, {{u"background-color"_s, t.window_bg},
                                 {u"color"_s, t.menu_fg},
                                 {u"border-bottom"_s, solid_border(t.border_color)},
                                 {u"font-family"_s, f}}),
        css_rule(u"QMenuBar::item"_s,
                 {{u"background-color"_s, u"transparent"_s}, {u"padding"_s, u"4px 8px"_s}}),
        css_rule(u"QMenuBar::item:selected"_s, {{u"background-color"_s, t.button_hover}}),
        css_rule(u"QMenu"_s, {{u"background-color"_s, t.window_bg},
                              {u"color"_s, t.menu_fg},
                              {u"border"_s, solid_border(t.border_color)},
                              {u"font-family"_s, f}}),
        css_rule(u"QMenu::item"_s, {{u"padding"_s, u"4px 20px"_s}}),
        css_rule(u"QMenu::item:selected"_s, {{u"background-color"_s, t.button_hover}}),
        css_rule(u"QSplitter::handle"_s, {{u"background-color"_s, t.border_color}}),
        css_rule(u"QScrollBar:vertical"_s, {{u"background-color"_s, t.window_bg},
                                            {u"width"_s, px12},
                                            {u"border"_s, solid_border(t.border_color)}}),
        css_rule(u"QScrollBar::handle:vertical"_s,
                 {{u"background-color"_s, t.button_bg}, {u"border-radius"_s, u"4px"_s}}),
        css_rule(u"QScrollBar::handle:vertical:hover"_s, {{u"background-color"_s, t.button_hover}}),
    };

    QString sheet;
    for (const QString &rule : rules) {
        if (!sheet.isEmpty())
            sheet += u'\n';
        sheet += rule;
    }
    sheet += u'\n' + legibility_rules(theme_key);
    if (const QString more = high_contrast_rules(theme_key); !more.isEmpty())
        sheet += u'\n' + more;
    return sheet;
}

QString text_tooltip_rule(const QString &theme_key)
{
    const TooltipColors colors = text_tooltip_colors(theme_colors(theme_key));
    return css_rule(u"QToolTip"_s, {{u"background-color"_s, colors.ground},
                                    {u"color"_s, colors.text},
                                    {u"border"_s, solid_border(colors.frame)}});
}

} // namespace orvane
