/*
 * Assembles style-sheet text by plain concatenation. Nothing is escaped or checked, so callers
 * must pass values already valid there, such as quoted font names.
 */
#include "themes/css_rule.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane {

QString css_rule(const QString &selector, std::initializer_list<CssDeclaration> declarations)
{
    QString rule = selector + u" {\n"_s;
    for (const CssDeclaration &declaration : declarations)
        rule += u"    "_s + declaration.property + u": "_s + declaration.value + u";\n"_s;
    rule += u"}\n"_s;
    return rule;
}

QString solid_border(const QString &color)
{
    return u"1px solid "_s + color;
}

} // namespace orvane
