// Saves bookmarks, memorization cards and preferences in a loop until it is killed, reporting
// each completed save on the standard output ("bookmarks 12"), for the kill test.
// Usage: orvane-save-loop <application directory> <first number>

#include "common/app_paths.h"
#include "common/preferences_json.h"
#include "records/bookmark_store.h"
#include "records/card_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    set_base_path(QString::fromLocal8Bit(argv[1]));
    const int first = QByteArray(argv[2]).toInt();
    QElapsedTimer alive;
    alive.start();
    // Never outlive a test that failed to kill it.
    for (int n = first; alive.elapsed() < 20000; ++n) {
        const QString reference = u"Genesis %1:1"_s.arg(n);
        if (add_bookmarks({reference}).ok())
            std::printf("bookmarks %d\n", n);
        if (add_memorization_cards({make_card(reference, u"In the beginning"_s)}).ok())
            std::printf("cards %d\n", n);
        Json preferences = Json::object();
        preferences["font_size"] = 8 + n % 40;
        preferences["saved"] = n;
        if (write_preferences_file(preferences_path(), preferences).ok())
            std::printf("preferences %d\n", n);
        std::fflush(stdout);
    }
    return 1;
}
