#pragma once

#include "themes/theme.h"

#include <QString>

namespace orvane {

// The width in pixels of the frame that shows which control has the keyboard.
inline constexpr int FOCUS_RING_WIDTH = 2;

// The base style sheet every window sets on itself: 31 rules whose order is part of the format,
// since later rules of equal weight win, then legibility_rules() and high_contrast_rules(). `font_size` (pixels) reaches the
// QTextEdit rule alone; every other text in the sheet stays at 12 pixels. `theme_key` chooses the
// colours (an unknown key gives the "default" colours) and, when it is "default", the drop-down's
// white text. Most callers want ThemeManager::get_stylesheet, which fills in the current theme and
// family.
QString build_stylesheet(const QString &theme_key, int font_size, const QString &font_family);

// The base sheet's rule for rich-text views (background, text colour, border, reading size and
// family) under another selector, for a view of another kind that reads like one, such as a
// QPlainTextEdit showing verses.
QString text_view_rule(const QString &theme_key,
                       int font_size,
                       const QString &font_family,
                       const QString &selector);

// The legibility rule of rich-text views (their text in a colour that reads on the view's
// background) under another selector, to follow text_view_rule() for a view of another kind.
QString text_view_legibility_rule(const QString &theme_key, const QString &selector);

// What the base rules leave unreadable or unusable in some themes, mended after them: message-box
// text, lists, column headers (the file dialog's among them) and the drop-down list in a colour
// that contrasts with their background, disabled buttons, menu and list entries visibly dimmer
// than enabled ones, a scroll-bar handle that never vanishes and end buttons that show their
// arrows, a drop-down arrow drawn as the triangle its rule describes and check boxes whose ticked
// state shows.
QString legibility_rules(const QString &theme_key);

// A tooltip over a text view in the view's own colours, for a tip that reads as part of the page
// (a word's lexicon entry) rather than in the platform's tooltip palette: the view's ground, its
// text colour made legible there, and a frame that stands out from the ground. Set on the view
// (or its viewport), it reaches only the tooltips shown for that view.
QString text_tooltip_rule(const QString &theme_key);

// What the high-contrast theme adds, after every other rule: each control that takes the keyboard
// (buttons, fields, drop-downs, spin boxes, check boxes, sliders, tabs, lists, trees and text
// views) framed by a FOCUS_RING_WIDTH ring in the accent colour while it has it, a focus a user
// sees whatever the platform draws, and a scroll-bar handle that stands out from its groove.
// build_stylesheet() ends with them. Empty in the other themes, whose sheets end as before.
QString high_contrast_rules(const QString &theme_key);

// The ring alone, for the comma-separated `selectors` of a control whose own style sheet frames
// it (and so stands over the window's rules): to follow that style. Empty outside the
// high-contrast theme.
QString focus_ring_rule(const Theme &theme, const QString &selectors);

} // namespace orvane
