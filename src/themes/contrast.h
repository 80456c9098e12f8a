#pragma once

#include "themes/theme.h"

#include <QString>

namespace orvane {

// The contrast a text needs on its background to be read comfortably.
inline constexpr double MIN_TEXT_CONTRAST = 4.5;

// The contrast ratio of two Qt colour strings, from 1 (the same luminance) to 21 (black on
// white), as relative luminances give it. A string that names no colour counts as black.
double contrast_ratio(const QString &foreground, const QString &background);

// `preferred` when it reaches MIN_TEXT_CONTRAST on `background`; otherwise the colour of `theme`,
// or black or white, that contrasts most with it. So a theme whose own pair is unreadable still
// draws in its own colours where one of them serves.
QString legible_text_color(const QString &preferred, const QString &background, const Theme &theme);

} // namespace orvane
