#include "reader/widgets/main_window.h"
#include "app/reader_start.h"
#include "common/console.h"
#include "records/course_tracking.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Earlier versions kept the course progress in the shared temporary folder.
    if (const QString moved = orvane::move_old_course_tracker(); !moved.isEmpty())
        orvane::console_line(moved);
    const std::unique_ptr<orvane::BibleReaderApp> window = orvane::start_reader();
    return app.exec();
}
