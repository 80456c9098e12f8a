#pragma once

#include <QRandomGenerator>
#include <QString>

#include <vector>

namespace orvane {

// The falling-character rain behind the about box, without painting: columns of drops that fall
// at their own speed and start again above the top once they have passed the bottom.
class MatrixRain
{
public:
    static constexpr int cell = 12; // character size in points, and column and row size in pixels

    struct Drop
    {
        double position = 0; // row of the drop's first character, in cells
        int length = 0;
        double speed = 0; // cells per tick
        QString characters;
    };

    explicit MatrixRain(QRandomGenerator *random = QRandomGenerator::global());

    // The 1000 characters drops are drawn from: 70% Latin letters and digits, 15% katakana and
    // symbols, 15% Greek small letters.
    const QString &pool() const { return characters; }

    // At every resize: max(10, width / 12) columns. Only a change of that count draws every drop
    // afresh.
    void update_columns(int width);
    int columns() const { return int(drops.size()); }
    const std::vector<Drop> &drop_data() const { return drops; }

    // One tick: every drop falls by its speed; one whose last character has passed `height`
    // starts again above the top.
    void animate(int height);

    // The green level of a character at `y` pixels in a widget `height` high (255 at the top).
    static int green_level(double y, int height);

    // For tests: puts a drop in a given state.
    void set_drop(int column, const Drop &drop) { drops[std::size_t(column)] = drop; }

private:
    Drop new_drop();

    QRandomGenerator *random;
    QString characters;
    std::vector<Drop> drops;
};

} // namespace orvane
