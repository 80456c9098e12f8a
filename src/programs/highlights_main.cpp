#include "records/widgets/highlight_viewer.h"
#include "themes/theme_manager.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The theme manager comes first: it reads the remembered theme the window applies.
    orvane::theme_manager();
    orvane::HighlightViewer viewer{orvane::ToolContext{}};
    viewer.show();
    return app.exec();
}
