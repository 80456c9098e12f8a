/*
 * Replaces the system title bar for a frameless window: it draws the title and a close button and
 * moves the window by hand. A mouse press records where the pointer is inside the window, and each
 * later move uses that offset to place the window again.
 */
#include "help/frameless_title_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace orvane {

FramelessTitleBar::FramelessTitleBar(QWidget *top,
                                     const QString &title,
                                     const QString &background,
                                     const QString &title_style,
                                     int close_padding)
    : QFrame(top), window(top)
{
    setObjectName(QStringLiteral("title_bar"));
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    // The object name in the selector keeps this style off the label, which is itself a QFrame.
    setStyleSheet(
        QStringLiteral("QFrame#title_bar { background-color: %1; border: none; }").arg(background));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 10, 0);
    auto *label = new QLabel(title, this);
    label->setObjectName(QStringLiteral("title_label"));
    label->setStyleSheet(title_style);
    label->setMinimumWidth(1); // a narrow window cuts the title rather than growing
    layout->addWidget(label);
    layout->addStretch();
    close = new QPushButton(QStringLiteral("X"), this);
    close->setObjectName(QStringLiteral("close_button"));
    close->setCursor(Qt::PointingHandCursor);
    close->setStyleSheet(
        QStringLiteral(
            "QPushButton { font-family: 'Trebuchet MS'; font-size: 12pt; font-weight: bold; "
            "color: #2d3640; background-color: #FF7F50; border: none; padding: 4px %1px; } "
            "QPushButton:hover { color: #dfc47d; background-color: #FF4500; }")
            .arg(close_padding));
    layout->addWidget(close);
    connect(close, &QPushButton::clicked, window, &QWidget::close);
}

void FramelessTitleBar::mousePressEvent(QMouseEvent *event)
{
    // Pressing at (130, 60) on a window at (100, 50) stores (30, 10); moving the pointer to (200,
    // 100) then puts the window at (170, 90).
    press_offset = event->globalPosition().toPoint() - window->frameGeometry().topLeft();
    event->accept();
}

void FramelessTitleBar::mouseMoveEvent(QMouseEvent *event)
{
    // A move event carries no single button, so the held ones are tested.
    if (event->buttons() & Qt::LeftButton)
        window->move(event->globalPosition().toPoint() - press_offset);
    event->accept();
}

} // namespace orvane
