#pragma once

#include <QObject>

class QScrollArea;
class QWidget;

namespace orvane {

// Jotwell's help window, built on a top-level window it is given: a frameless 500 by 600 window
// with its own title bar and a scrolling text about the note-taking tool. The wheel anywhere on
// the window scrolls it by whole notches.
class JotwellHelpApp : public QObject
{
    Q_OBJECT

public:
    static constexpr int scroll_unit = 20; // pixels per wheel notch

    explicit JotwellHelpApp(QWidget *window);

    QScrollArea *scroll_area() const { return area; }

    // Scrolls by minus delta / 120 notches, truncated toward zero (a positive delta goes up).
    void scroll_by_wheel(int delta);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *window;
    QScrollArea *area;
};

// Makes a new top-level window, builds the help window on it and shows it. The window deletes
// itself when closed.
QWidget *open_jotwell_help_window();

} // namespace orvane
