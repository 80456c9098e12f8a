#pragma once

#include <QLabel>
#include <QUrl>

class QWidget;

namespace orvane {

// A label that opens its web address in the browser on a left click.
class LabelClickable : public QLabel
{
    Q_OBJECT

public:
    LabelClickable(QWidget *parent, const QString &text, const QUrl &url);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QUrl url;
};

// Jotwell's about box: a frameless box about the note-taking tool. It returns when the box is
// closed; it waits in a local event loop, so the program's other windows keep working meanwhile.
// With a parent it stands beside that window, else centred on the screen.
void show_jotwell_about(QWidget *parent = nullptr);

// The box itself, not shown, for show_jotwell_about() and tests.
QWidget *make_jotwell_about(QWidget *parent);

} // namespace orvane
