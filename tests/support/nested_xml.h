#pragma once

#include <QByteArray>

namespace orvane::test {

// `levels` elements each inside the one before: `outer` outermost, then `inner` down to the
// deepest, which holds `text`. The shape of a small file that costs a reader in proportion to
// its depth.
inline QByteArray nested_xml(const QByteArray &outer, const QByteArray &inner, int levels,
                             const QByteArray &text = {})
{
    const QByteArray open = '<' + inner + '>';
    const QByteArray close = "</" + inner + '>';
    const int inside = levels - 1;
    return '<' + outer + '>' + open.repeated(inside) + text + close.repeated(inside) + "</" +
           outer + '>';
}

} // namespace orvane::test
