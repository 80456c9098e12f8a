#pragma once

#include "scripture/verse.h"

#include <QStringList>

namespace orvane::test {

// "Book chapter:verse text" per record, one per line: a whole list compares in one QCOMPARE.
inline QString describe(const VerseList &verses)
{
    QStringList lines;
    for (const Verse &v : verses)
        lines.append(
            QStringLiteral("%1 %2:%3 %4").arg(v.book_name).arg(v.chapter).arg(v.verse).arg(v.text));
    return lines.join(u'\n');
}

} // namespace orvane::test
