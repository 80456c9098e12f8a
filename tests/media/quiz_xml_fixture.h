#pragma once

#include <QByteArray>
#include <QString>

namespace orvane::test {

// A quiz file of `count` usable questions. Question n has the right answer "n" (from 10 up) and
// a wrong answer "1n" that ends like it, plus two more.
inline QByteArray question_xml(int count)
{
    QByteArray xml = "<quiz>";
    for (int i = 0; i < count; ++i)
        xml += QStringLiteral("<que><text>Question %1?</text><correct>%1</correct>"
                              "<wrong>1%1</wrong><wrong>x</wrong><wrong>y</wrong></que>")
                   .arg(i + 10)
                   .toUtf8();
    return xml + "</quiz>";
}

} // namespace orvane::test
