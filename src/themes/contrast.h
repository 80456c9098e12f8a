#pragma once

#include "themes/theme.h"

#include <QString>

namespace orvane {

// The contrast a text needs on its background to be read comfortably.
inline constexpr double MIN_TEXT_CONTRAST = 4.5;

// The key of the theme for readers who need more contrast than the colour themes give.
inline constexpr QStringView HIGH_CONTRAST_THEME = u"high_contrast";

// The contrast every text of that theme reaches on its ground, disabled ones included.
inline constexpr double HIGH_CONTRAST_TEXT = 7.0;

// True for the colours of the high-contrast theme (known by its display name, so a copy a window
// has changed is still known).
bool is_high_contrast(const Theme &theme);

// The contrast the texts of `theme` need: HIGH_CONTRAST_TEXT in the high-contrast theme,
// MIN_TEXT_CONTRAST in the others.
double min_text_contrast(const Theme &theme);

// The contrast ratio of two Qt colour strings, from 1 (the same luminance) to 21 (black on
// white), as relative luminances give it. A string that names no colour counts as black.
double contrast_ratio(const QString &foreground, const QString &background);

// `preferred` when it reaches min_text_contrast(theme) on `background`; otherwise the first colour of
// `theme` that does (its text colours before its grounds and accent), or black or white, whichever
// contrasts more, when none does. So a theme whose own pair is unreadable still draws in its own
// colours where one of them serves.
QString legible_text_color(const QString &preferred, const QString &background, const Theme &theme);

// `theme` with each text colour made legible (as above) on the ground it is drawn on: `text_fg`
// on `text_bg`, `menu_fg` on `window_bg`, `button_fg` on `button_bg`, `input_fg` on `input_bg`
// and `tree_fg` on `tree_bg`. For the rules a window writes itself from the theme's colours.
Theme readable_theme(const Theme &theme);

// The contrast a disabled entry aims at: still readable, yet plainly dimmer than an enabled one.
inline constexpr double DISABLED_TEXT_CONTRAST = 3.0;

// The colour of a disabled entry whose enabled text is `enabled` on `background`: `enabled`
// mixed with `background` until the contrast falls to DISABLED_TEXT_CONTRAST, or to two thirds
// of the enabled contrast where that is already low, so the two states always differ. Opaque
// ("#rrggbb"), so the contrast it gives is the one computed here. `aim` stands for
// DISABLED_TEXT_CONTRAST where a theme asks for more (disabled_text_contrast).
QString disabled_text_color(const QString &enabled,
                            const QString &background,
                            double aim = DISABLED_TEXT_CONTRAST);

// The contrast disabled texts of `theme` aim at: HIGH_CONTRAST_TEXT in the high-contrast theme,
// where a dimmer entry must still be read as easily as any text, DISABLED_TEXT_CONTRAST elsewhere.
double disabled_text_contrast(const Theme &theme);

// Black or white, whichever reads better on `background`: for marks drawn on a theme colour.
QString black_or_white_on(const QString &background);

// The colours of a tooltip drawn over a text view: `ground` is the view's, `text` its text colour
// made legible on it (as legible_text_color), `frame` the theme's border colour where it stands at
// STATE_CONTRAST from the ground, else the text colour, so the tip's edge shows over the page.
struct TooltipColors
{
    QString ground;
    QString text;
    QString frame;
};
TooltipColors text_tooltip_colors(const Theme &theme);

// The contrast two states of a control need to be told apart by their colours alone, such as a
// selected day and a day marked in a colour of its own.
inline constexpr double STATE_CONTRAST = 3.0;

// A ground for a mark (the selected day of a calendar) that must not be taken for `other` (the
// colour of days marked otherwise): of the colours of `theme` at STATE_CONTRAST or more from
// `other`, the one that stands out most from `ground`; black or white, whichever is further
// from `other`, when none of them is that far.
QString distinct_mark_ground(const QString &other, const QString &ground, const Theme &theme);

// The red the words of Jesus are drawn in on the theme's text ground (`text_bg`): the first of a
// few reds that reaches MIN_TEXT_CONTRAST there, so every theme of the table, and any added to
// it, gets one without a colour of its own.
QString words_of_jesus_color(const Theme &theme);

} // namespace orvane
