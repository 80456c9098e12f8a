/*
 * Holds the state of falling columns of characters. The constructor fills a pool of random
 * characters, each new drop copies its own from that pool, and every tick moves the drops down and
 * replaces those that have left. There are no drops until update_columns() has run, so animate()
 * does nothing before it.
 */
#include "help/matrix_rain.h"

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

const QString latin =
    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
const QString katakana_and_symbols = QStringLiteral(
    "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン"
    "!@#$%^&*()_+{}[]|:;<>,.?/~`");
const QString greek = QStringLiteral("αβγδεζηθικλμνξοπρστυφχψω");

} // namespace

MatrixRain::MatrixRain(QRandomGenerator *generator) : random(generator)
{
    characters.reserve(1000);
    for (int i = 0; i < 1000; ++i) {
        const double r = random->generateDouble();
        const QString &set = r < 0.7 ? latin : r < 0.85 ? katakana_and_symbols : greek;
        characters += set[random->bounded(int(set.size()))];
    }
}

MatrixRain::Drop MatrixRain::new_drop()
{
    Drop drop;
    // Starts 0 to 300 cells above the top, so the columns come into view at different times.
    drop.position = -double(random->bounded(301));
    drop.length = 20 + random->bounded(21);
    drop.speed = 0.5 + random->generateDouble();
    drop.characters.reserve(drop.length);
    for (int i = 0; i < drop.length; ++i)
        drop.characters += characters[random->bounded(int(characters.size()))];
    return drop;
}

void MatrixRain::update_columns(int width)
{
    const int count = std::max(10, width / cell);
    if (count == columns())
        return;
    drops.clear();
    drops.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        drops.push_back(new_drop());
}

void MatrixRain::animate(int height)
{
    for (Drop &drop : drops) {
        drop.position += drop.speed;
        // With height 600 and length 20 the limit is 840 pixels, so the drop is replaced once its
        // position exceeds row 70.
        if (drop.position * cell > height + drop.length * cell)
            drop = new_drop();
    }
}

int MatrixRain::green_level(double y, int height)
{
    if (height <= 0)
        return 0;
    // At half the height 127.5 is truncated to 127; below the bottom the value turns negative and
    // is held at 0.
    return std::max(0, int(std::trunc(255.0 * (1.0 - y / height))));
}

} // namespace orvane
