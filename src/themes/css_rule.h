#pragma once

#include <QString>

#include <initializer_list>

namespace orvane {

struct CssDeclaration
{
    QString property;
    QString value;
};

// One style-sheet rule: the selector, then each declaration as "property: value;" on its own
// indented line, closed by "}" and a line break.
QString css_rule(const QString &selector, std::initializer_list<CssDeclaration> declarations);

// "1px solid {color}", the frame most rules draw in a theme colour.
QString solid_border(const QString &color);

} // namespace orvane
