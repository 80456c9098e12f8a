// orvane-media-assets: writes the quiz's sound effects and the pictures of the quiz and of the
// random verse generator, all drawn and synthesised by the program, into a folder.

#include "media/assets/media_assets.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fputs("usage: orvane-media-assets <folder>\n", stderr);
        return 2;
    }
    const QStringList errors = orvane::write_media_assets(arguments.at(1));
    for (const QString &error : errors)
        std::fprintf(stderr, "orvane-media-assets: %s\n", error.toUtf8().constData());
    return errors.isEmpty() ? 0 : 1;
}
