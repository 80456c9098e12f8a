#include "themes/contrast.h"

#include <QColor>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

double relative_luminance(const QString &name)
{
    const QColor color = QColor::fromString(name);
    const auto channel = [](float value) {
        const double c = value;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    if (!color.isValid())
        return 0.0;
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

} // namespace

double contrast_ratio(const QString &foreground, const QString &background)
{
    const double a = relative_luminance(foreground);
    const double b = relative_luminance(background);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QString legible_text_color(const QString &preferred, const QString &background, const Theme &theme)
{
    if (contrast_ratio(preferred, background) >= MIN_TEXT_CONTRAST)
        return preferred;
    const QString candidates[] = {
        theme.text_fg,       theme.menu_fg,      theme.button_fg,    theme.input_fg,
        theme.tree_fg,       theme.text_bg,      theme.window_bg,    theme.button_bg,
        theme.input_bg,      theme.tree_bg,      theme.button_hover, theme.button_pressed,
        theme.tree_selected, theme.border_color, theme.accent_color, u"black"_s,
        u"white"_s,
    };
    QString best = preferred;
    double best_ratio = contrast_ratio(preferred, background);
    for (const QString &candidate : candidates) {
        // The theme's own colours come first, so black or white wins only when it is better.
        const double ratio = contrast_ratio(candidate, background);
        if (ratio > best_ratio + 1e-9) {
            best = candidate;
            best_ratio = ratio;
        }
    }
    return best;
}

} // namespace orvane
