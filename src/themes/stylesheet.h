#pragma once

#include <QString>

namespace orvane {

// The base style sheet every window sets on itself: 31 rules whose order is part of the format,
// since later rules of equal weight win. `font_size` (pixels) reaches the QTextEdit rule alone;
// every other text in the sheet stays at 12 pixels. `theme_key` chooses the colours (an unknown
// key gives the "default" colours) and, when it is "default", the drop-down's white text.
// Most callers want ThemeManager::get_stylesheet, which fills in the current theme and family.
QString build_stylesheet(const QString &theme_key, int font_size, const QString &font_family);

} // namespace orvane
