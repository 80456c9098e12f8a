#pragma once

#include <QCursor>
#include <QWidget>

namespace orvane {

// The pointing hand on `surface` while the pointer is over something a click acts on, the plain
// pointer elsewhere; the cursor is set only when that changes.
inline void show_pointing_hand(QWidget *surface, bool over_target)
{
    if (over_target == (surface->cursor().shape() == Qt::PointingHandCursor))
        return;
    if (over_target)
        surface->setCursor(Qt::PointingHandCursor);
    else
        surface->unsetCursor();
}

} // namespace orvane
