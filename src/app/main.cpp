#include "reader/widgets/main_window.h"
#include "app/reader_start.h"
#include "common/console.h"
#include "records/course_tracking.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("An offline Bible-study suite."));
    const QCommandLineOption help_option = parser.addHelpOption();
    const QCommandLineOption version_option = parser.addVersionOption();
    // For a check of an installation: the whole start runs, then the program ends by itself.
    const QCommandLineOption quit_option(
        QStringLiteral("quit-after-start"),
        QStringLiteral("Quit as soon as the window has started (checks an installation)."));
    parser.addOption(quit_option);
    // Arguments the program does not know are left alone, as they always were.
    parser.parse(QApplication::arguments());
    if (parser.isSet(help_option))
        parser.showHelp();
    // The application keeps its name (the user's data folder is named after it).
    if (parser.isSet(version_option)) {
        std::fputs("Orvane Lite " ORVANE_VERSION "\n", stdout);
        return 0;
    }

    // Earlier versions kept the course progress in the shared temporary folder.
    if (const QString moved = orvane::move_old_course_tracker(); !moved.isEmpty())
        orvane::console_line(moved);
    if (parser.isSet(quit_option)) {
        // Started before the window and repeated: a quit reaches only a running event loop, and
        // the first one may be a message box's during the start rather than the program's.
        auto *quitter = new QTimer(&app);
        QObject::connect(quitter, &QTimer::timeout, &app, &QCoreApplication::quit);
        quitter->start(250);
    }
    const std::unique_ptr<orvane::BibleReaderApp> window = orvane::start_reader();
    return app.exec();
}
