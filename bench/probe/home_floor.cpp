// orvane-bench-home-floor: the least the reader's start can do before its home page is on the
// screen, in a program of its own: the bare window painted, the same 100 ms wait, the verse
// list read by simdjson, the home page set and painted.
//
//   orvane-bench-home-floor WORK_DIR START_NS

#include "floor_work.h"
#include "paint_clock.h"

#include <QDir>
#include <QTimer>

#include <stdexcept>

using namespace orvane::bench;

int main(int argc, char *argv[])
{
    PaintClockApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3)
        return fail("usage: orvane-bench-home-floor WORK_DIR START_NS");
    const QString kjv = QDir(arguments[1]).filePath(QStringLiteral("KJV.json"));
    const qint64 start_ns = arguments[2].toLongLong();

    BareWindow bare;
    bare.window.show();
    if (!run_until([] { return paint_clock()->first_paint_ns() != 0; }, 10000))
        return fail("never painted");
    bool armed = false;
    QByteArray failure;
    QTimer::singleShot(100, bare.view, [&] {
        try {
            if (simdjson_verse_records(kjv).empty())
                failure = "KJV.json holds no verses";
        } catch (const std::runtime_error &error) {
            failure = error.what();
        }
        paint_clock()->watch_paints(bare.view->viewport());
        bare.view->document()->setHtml(home_page_html());
        armed = true;
    });
    const bool painted =
        run_until([&] { return armed && paint_clock()->watched_paint_ns() != 0; }, 60000);
    if (!failure.isEmpty())
        return fail(failure.constData());
    return painted ? report(double(paint_clock()->watched_paint_ns() - start_ns) / 1e6)
                   : fail("the home page was never painted");
}
