#include "app/main_window.h"
#include "app/reader_start.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const std::unique_ptr<orvane::BibleReaderApp> window = orvane::start_reader();
    return app.exec();
}
