#pragma once

#include <QSize>
#include <QString>

#include <functional>

class QFrame;
class QLabel;
class QWidget;

namespace orvane {

// What every tool window does alike at construction: the program's icon ("orvane.ico") and its
// `apply_theme` called at every theme change, for as long as `window` lives. The window applies
// the current theme itself, at the point of its construction where it needs it.
void connect_tool_window_theme(QWidget *window,
                               const std::function<void(const QString &theme_key)> &apply_theme);

// The key of the theme in use, for a window's first theme application.
QString current_theme_key();

// A banner: a frame (object name "banner_frame") holding `image_name` from the application
// directory, scaled smoothly to fit `fit` keeping its aspect ratio, centred. A missing picture
// leaves the frame empty. The label is the frame's only child.
QFrame *make_banner(QWidget *parent, const QString &image_name, QSize fit = QSize(800, 100));

} // namespace orvane
