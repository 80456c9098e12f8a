#pragma once

#include <QFrame>
#include <QPoint>

class QLabel;
class QPushButton;

namespace orvane {

// The title bar of the program's small frameless windows (Jotwell's help and about box): a
// title, an "X" button that closes the window, and dragging that moves the window.
class FramelessTitleBar : public QFrame
{
    Q_OBJECT

public:
    // `title_style` styles the title label; `close_padding` is the close button's horizontal
    // padding in pixels.
    FramelessTitleBar(QWidget *window,
                      const QString &title,
                      const QString &background,
                      const QString &title_style,
                      int close_padding);

    QPushButton *close_button() const { return close; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QWidget *window;
    QPushButton *close;
    QPoint press_offset; // the pointer's position inside the window when the drag began
};

} // namespace orvane
