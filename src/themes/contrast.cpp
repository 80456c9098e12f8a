/*
 * Chooses colours by measured contrast. Colour strings are turned into relative luminances, two
 * luminances into a ratio, and the choosers compare that ratio with a threshold, taking either the
 * first candidate that passes or the one that scores highest. Text thresholds follow the theme,
 * while marks, tooltip frames and the red lettering use fixed ones. Results are colour strings
 * ready for a style sheet.
 */
#include "themes/contrast.h"

#include <QColor>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

double relative_luminance(const QString &name)
{
    const QColor color = QColor::fromString(name);
    // Undoes the sRGB encoding, since luminance adds up only in linear light: a channel of 0.5
    // becomes about 0.214. Alpha is not considered.
    const auto channel = [](float value) {
        const double c = value;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    if (!color.isValid())
        return 0.0;
    // The weights add up to 1, so black gives 0 and white gives 1.
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

} // namespace

bool is_high_contrast(const Theme &theme)
{
    // Looked up on the first call and kept, so the theme's display name must not change while the
    // program runs.
    static const QString name = theme_colors(HIGH_CONTRAST_THEME.toString()).name;
    return theme.name == name;
}

double min_text_contrast(const Theme &theme)
{
    return is_high_contrast(theme) ? HIGH_CONTRAST_TEXT : MIN_TEXT_CONTRAST;
}

double disabled_text_contrast(const Theme &theme)
{
    return is_high_contrast(theme) ? HIGH_CONTRAST_TEXT : DISABLED_TEXT_CONTRAST;
}

double contrast_ratio(const QString &foreground, const QString &background)
{
    const double a = relative_luminance(foreground);
    const double b = relative_luminance(background);
    // Sorting the two makes the order of the arguments irrelevant, and 0.05 keeps the divisor
    // above zero: white on black is 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QString legible_text_color(const QString &preferred, const QString &background, const Theme &theme)
{
    const double least = min_text_contrast(theme);
    if (contrast_ratio(preferred, background) >= least)
        return preferred;
    // The theme's text colours first, then its grounds and its accent: the first that reads keeps
    // the theme's look. Black or white only where none of them does.
    const QString theme_colors[] = {
        theme.text_fg,       theme.menu_fg,      theme.button_fg,    theme.input_fg,
        theme.tree_fg,       theme.text_bg,      theme.window_bg,    theme.button_bg,
        theme.input_bg,      theme.tree_bg,      theme.button_hover, theme.button_pressed,
        theme.tree_selected, theme.border_color, theme.accent_color,
    };
    // Order decides here, not the highest ratio. The background's own colour may be in the list,
    // but at a ratio of 1 it cannot pass.
    for (const QString &candidate : theme_colors) {
        if (contrast_ratio(candidate, background) >= least)
            return candidate;
    }
    // The better of black and white reaches at least about 4.58 (the square root of 21) on any
    // ground. That covers the 4.5 of ordinary themes, but on a middling ground it can stay below
    // the 7 of high contrast.
    QString best = preferred;
    double best_ratio = contrast_ratio(preferred, background);
    for (const QString &candidate : {u"black"_s, u"white"_s}) {
        const double ratio = contrast_ratio(candidate, background);
        if (ratio > best_ratio) {
            best = candidate;
            best_ratio = ratio;
        }
    }
    return best;
}

Theme readable_theme(const Theme &theme)
{
    // Each call is given the untouched `theme`, so a colour replaced on one line does not become a
    // candidate on the next, and the order of these lines does not matter.
    Theme readable = theme;
    readable.text_fg = legible_text_color(theme.text_fg, theme.text_bg, theme);
    readable.menu_fg = legible_text_color(theme.menu_fg, theme.window_bg, theme);
    readable.button_fg = legible_text_color(theme.button_fg, theme.button_bg, theme);
    readable.input_fg = legible_text_color(theme.input_fg, theme.input_bg, theme);
    readable.tree_fg = legible_text_color(theme.tree_fg, theme.tree_bg, theme);
    return readable;
}

QString disabled_text_color(const QString &enabled, const QString &background, double aim)
{
    const QColor from = QColor::fromString(enabled);
    const QColor to = QColor::fromString(background);
    // `t` runs from 0, the enabled colour, to 1, the background.
    const auto mix = [&from, &to](double t) {
        const auto channel = [t](int a, int b) {
            return int(std::lround(a + (b - a) * t));
        };
        return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                      channel(from.blue(), to.blue()))
            .name();
    };
    // Enabled text at 3.6 gets a target of 2.4, below the usual aim of 3; at 9 with an aim of 7
    // the target is 6.
    const double target =
        std::min(aim, contrast_ratio(enabled, background) * 2.0 / 3.0);
    // The contrast falls steadily as the text moves towards the background, so halving the step
    // finds the mix that stays just above the target.
    double readable = 0.0;
    // `readable` meets the target throughout, as it starts at the enabled colour itself. Twenty
    // halvings narrow the gap to about a millionth, far finer than one step of a colour channel.
    double faint = 1.0;
    for (int i = 0; i < 20; ++i) {
        const double middle = (readable + faint) / 2.0;
        if (contrast_ratio(mix(middle), background) >= target)
            readable = middle;
        else
            faint = middle;
    }
    // Taking the `readable` end, not `faint`, keeps the result from falling below the target.
    return mix(readable);
}

QString black_or_white_on(const QString &background)
{
    // A tie goes to black. The middle grey #808080 also takes black, at about 5.3 against 3.9 for
    // white.
    return contrast_ratio(u"black"_s, background) >= contrast_ratio(u"white"_s, background)
               ? u"black"_s
               : u"white"_s;
}

QString distinct_mark_ground(const QString &other, const QString &ground, const Theme &theme)
{
    const QString theme_colors[] = {
        theme.tree_selected, theme.button_bg,   theme.button_hover, theme.button_pressed,
        theme.border_color,  theme.accent_color, theme.window_bg,   theme.tree_bg,
        theme.text_fg,       theme.menu_fg,     theme.button_fg,    theme.input_bg,
        theme.tree_fg,       theme.text_bg,
    };
    QString best;
    double best_ratio = 0.0;
    // Distance from `other` is a condition, distance from `ground` only a ranking; on equal ratios
    // the earlier candidate stays.
    for (const QString &candidate : theme_colors) {
        if (contrast_ratio(candidate, other) < STATE_CONTRAST)
            continue;
        const double ratio = contrast_ratio(candidate, ground);
        if (ratio > best_ratio) {
            best = candidate;
            best_ratio = ratio;
        }
    }
    if (!best.isEmpty())
        return best;
    // `ground` plays no part in this fallback. The winner is at least about 4.58 from `other`, so
    // it still clears STATE_CONTRAST.
    return contrast_ratio(u"black"_s, other) >= contrast_ratio(u"white"_s, other) ? u"black"_s
                                                                                  : u"white"_s;
}

TooltipColors text_tooltip_colors(const Theme &theme)
{
    TooltipColors colors;
    colors.ground = theme.text_bg;
    colors.text = legible_text_color(theme.text_fg, theme.text_bg, theme);
    // Falls back on `colors.text`, which therefore has to be set first.
    colors.frame = contrast_ratio(theme.border_color, theme.text_bg) >= STATE_CONTRAST
                       ? theme.border_color
                       : colors.text;
    return colors;
}

QString words_of_jesus_color(const Theme &theme)
{
    // Deep reds first, as printed red-letter Bibles use; the lighter ones read on dark grounds.
    static const QString reds[] = {u"#c00000"_s, u"#a00000"_s, u"#8b0000"_s,
                                   u"#ff6b6b"_s, u"#ff8a8a"_s, u"#ffb0b0"_s};
    for (const QString &red : reds) {
        if (contrast_ratio(red, theme.text_bg) >= MIN_TEXT_CONTRAST)
            return red;
    }
    // A ground no red reads on (a mid grey): the red mixed towards black or white until it
    // does, still a red.
    const QColor toward(black_or_white_on(theme.text_bg));
    const QColor red(u"#d00000"_s);
    // Moves 5% at a time and stops at the first mix that passes, so as much red as possible
    // remains. The contrast is measured on the same rounded name that is returned.
    for (int step = 1; step <= 20; ++step) {
        const double t = step / 20.0;
        const QColor mixed = QColor::fromRgbF(float(red.redF() + (toward.redF() - red.redF()) * t),
                                              float(red.greenF() + (toward.greenF() - red.greenF()) * t),
                                              float(red.blueF() + (toward.blueF() - red.blueF()) * t));
        if (contrast_ratio(mixed.name(), theme.text_bg) >= MIN_TEXT_CONTRAST)
            return mixed.name();
    }
    return toward.name();
}

} // namespace orvane
