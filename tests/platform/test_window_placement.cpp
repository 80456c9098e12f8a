// Every window opens whole inside the screen's available area, here a small laptop screen, where
// several windows' own places and sizes would reach past its edges.
#include "reader/widgets/main_window.h"
#include "app/reader_start.h"
#include "platform/window/tool_window.h"
#include "tool_window_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMargins>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace orvane;
using namespace orvane::test;

namespace {

// Checks window placement in two ways: the arithmetic of placed_inside() on plain rectangles, and
// real windows opened on a simulated screen. main() describes that screen in a file and selects it
// through the environment before QApplication exists. For the real windows, outside() turns a bad
// position into a readable message and gives an empty string for a good one, so the test compares
// with empty strings or filters them out.
QString outside(const QWidget *window)
{
    const QRect area = window->screen()->availableGeometry();
    // The frame takes in the title bar and borders, which the widget's own geometry leaves out.
    const QRect frame = window->frameGeometry();
    if (area.contains(frame))
        return {};
    return u"%1 at %2,%3 %4x%5 outside %6,%7 %8x%9"_s.arg(window->windowTitle())
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height())
        .arg(area.x())
        .arg(area.y())
        .arg(area.width())
        .arg(area.height());
}

} // namespace

class TestWindowPlacement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placed_inside_moves_and_shrinks_no_more_than_needed_data();
    void placed_inside_moves_and_shrinks_no_more_than_needed();
    void every_window_opens_inside_the_screen_data();
    void every_window_opens_inside_the_screen();
};

void TestWindowPlacement::placed_inside_moves_and_shrinks_no_more_than_needed_data()
{
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QRect>("expected");
    // The area: 1280 by 692 below a panel of 28; the frame: 2 at the sides, 30 above, 4 below.
    QTest::newRow("inside stays") << QRect(100, 100, 800, 500) << QRect(100, 100, 800, 500);
    // The frame's right edge would be at 600 + 800 + 2 = 1402, so x drops by 122 to 478.
    QTest::newRow("past the right edge moves left")
        << QRect(600, 100, 800, 500) << QRect(478, 100, 800, 500);
    QTest::newRow("past the bottom moves up")
        << QRect(100, 300, 800, 600) << QRect(100, 116, 800, 600);
    // The frame needs 30 above the contents and the area starts at 28, so the least y is 58.
    QTest::newRow("under the panel moves down")
        << QRect(100, 0, 800, 500) << QRect(100, 58, 800, 500);
    // The frame takes 4 of the width and 34 of the height: 1280 - 4 = 1276 and 692 - 34 = 658.
    QTest::newRow("too large is shrunk to the area")
        << QRect(100, 100, 1400, 800) << QRect(2, 58, 1276, 658);
}

void TestWindowPlacement::placed_inside_moves_and_shrinks_no_more_than_needed()
{
    QFETCH(QRect, geometry);
    QFETCH(QRect, expected);
    QCOMPARE(placed_inside(geometry, QMargins(2, 30, 2, 4), QRect(0, 28, 1280, 692)), expected);
}

void TestWindowPlacement::every_window_opens_inside_the_screen_data()
{
    QTest::addColumn<QString>("tool"); // empty: the reader
    QTest::newRow("reader") << QString();
    add_registered_tool_rows();
}

void TestWindowPlacement::every_window_opens_inside_the_screen()
{
    QFETCH(QString, tool);
    ToolWindowFixture fx;
    link_program_files(fx.dir);
    // Declared after the fixture, so the reader is destroyed before it.
    const std::unique_ptr<BibleReaderApp> reader = start_reader();
    QVERIFY(QTest::qWaitForWindowExposed(reader.get()));
    if (tool.isEmpty()) {
        QCOMPARE(outside(reader.get()), QString());
        return;
    }
    const ToolEntry *entry = fx.registry.lazy_import(tool);
    QVERIFY(entry);
    ToolContext context;
    context.parent = reader.get();
    context.version = u"KJV"_s;
    context.open_reference = [](const QString &) {
    };

    // Messages are gathered and checked after the call, because a failing QVERIFY inside the
    // lambda would return only from the lambda.
    QStringList off_screen;
    const bool opened = with_tool_windows(fx, *entry, context, [&](QWidget *window) {
        off_screen << outside(window);
    });
    if (!opened)
        QSKIP("this tool shows no window of its own");
    // Windows that fit added an empty string; what is left describes those that do not.
    off_screen.removeAll(QString());
    QVERIFY2(off_screen.isEmpty(), qPrintable(off_screen.join(u"; "_s)));
}

// A screen of 1280 by 720.
int main(int argc, char **argv)
{
    QTemporaryDir config_dir;
    const QString config = QDir(config_dir.path()).filePath(u"screen.json"_s);
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1280, "height": 720,
                  "logicalDpi": 96}]})");
    // Closing writes out the buffered text before QApplication loads the platform plugin that
    // reads it.
    file.close();
    // Qt chooses its platform plugin while QApplication is constructed, so setting this any later
    // would have no effect.
    qputenv("QT_QPA_PLATFORM", (u"offscreen:configfile="_s + config).toLocal8Bit());
    QApplication app(argc, argv);
    TestWindowPlacement test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_window_placement.moc"
