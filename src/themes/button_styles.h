#pragma once

#include "themes/theme.h"

#include <QString>

namespace orvane {

// The style that small tool buttons ("A-", "A+", "BA" and the like) set on themselves after the
// window's sheet, so it stands over what that sheet says about buttons: the theme's button
// colours, no border, bold, corner radius 3px; the accent colour under the mouse. A text colour
// too faint on its ground gives way to the theme's colour that reads there. Windows differ
// only in `padding` ("5px 10px", "2px", "8px 16px") and in the button class the rules name
// (`selector`, "QPushButton" or "QToolButton").
QString themed_button_style(const Theme &colors,
                            const QString &padding,
                            const QString &selector = QStringLiteral("QPushButton"));

} // namespace orvane
