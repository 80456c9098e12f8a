/*
 * Composes a button's style sheet from separate rules for its normal, hover and pressed states,
 * then its focus ring.
 */
#include "themes/button_styles.h"

#include "themes/contrast.h"
#include "themes/css_rule.h"
#include "themes/stylesheet.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane {

QString themed_button_style(const Theme &colors, const QString &padding, const QString &selector)
{
    // State suffixes are appended to the whole selector, so it must name one class: "A, B" would
    // become "A, B:hover" and colour A at all times. The ring comes last because its border has to
    // replace the "none" above; outside the high-contrast theme it is empty.
    return css_rule(selector,
                    {{u"background-color"_s, colors.button_bg},
                     {u"color"_s, legible_text_color(colors.button_fg, colors.button_bg, colors)},
                     {u"border"_s, u"none"_s},
                     {u"padding"_s, padding},
                     {u"font-weight"_s, u"bold"_s},
                     {u"border-radius"_s, u"3px"_s}}) +
           u'\n' +
           css_rule(selector + u":hover"_s,
                    {{u"background-color"_s, colors.button_hover},
                     {u"color"_s,
                      legible_text_color(colors.accent_color, colors.button_hover, colors)}}) +
           u'\n' +
           css_rule(selector + u":pressed"_s, {{u"background-color"_s, colors.button_pressed}}) +
           // A button without a border of its own would show no ring from the window's rules.
           focus_ring_rule(colors, selector);
}

} // namespace orvane
