#include "app/main_window.h"
#include "app/reader_start.h"
#include "records/course_tracking.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Earlier versions kept the course progress in the shared temporary folder.
    if (const QString moved = orvane::move_old_course_tracker(); !moved.isEmpty())
        std::fprintf(stderr, "%s\n", moved.toLocal8Bit().constData());
    const std::unique_ptr<orvane::BibleReaderApp> window = orvane::start_reader();
    return app.exec();
}
