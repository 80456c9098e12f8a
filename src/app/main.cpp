#include "app/main_window.h"
#include "themes/theme_manager.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The remembered theme is read before any window asks for it.
    orvane::theme_manager();
    orvane::BibleReaderApp window;
    window.show();
    return app.exec();
}
