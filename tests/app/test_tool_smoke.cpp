#include "app/main_window.h"
#include "app/tool_launcher.h"
#include "reader_fixture.h"

#include <QApplication>
#include <QSet>
#include <QTest>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using namespace orvane;
using namespace orvane::test;

namespace {

// The top-level windows showing now, the reader aside.
QSet<QWidget *> shown_windows(const QWidget *reader)
{
    QSet<QWidget *> shown;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget != reader && widget->isVisible())
            shown.insert(widget);
    }
    return shown;
}

// Every way the reader opens `tool`: module-bar buttons and menu entries alike.
QList<const Launch *> launches_of(const QString &tool)
{
    QList<const Launch *> found;
    for (const std::span<const Launch> table : {module_bar_launches(), menu_launches()}) {
        for (const Launch &launch : table) {
            if (launch.tool == tool)
                found.append(&launch);
        }
    }
    return found;
}

} // namespace

// Opens every registered tool the way the reader does and closes it again: a tool joins this
// test by being registered.
class TestToolSmoke : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void every_registered_tool_opens_and_closes();
};

void TestToolSmoke::every_registered_tool_opens_and_closes()
{
    ReaderFixture fx;
    fx.write_versions({u"KJV"_s});
    BibleReaderApp &reader = fx.start();
    const QSet<QWidget *> before = shown_windows(&reader);

    // Tools that run their own window (the visual guide, the about box) return once it closes:
    // whatever shows up while one runs is closed for it.
    QTimer closer;
    closer.setInterval(50);
    connect(&closer, &QTimer::timeout, &reader, [&reader, &before] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
        for (QWidget *window : shown_windows(&reader) - before)
            window->close();
    });

    for (const QString &name : reader.tools().names()) {
        // A tool no menu opens (the highlights viewer) is opened as a new window of its own.
        const Launch unlisted{name, name, {}, name, {}, Opening::NewWindow, {}};
        QList<const Launch *> launches = launches_of(name);
        if (launches.isEmpty())
            launches.append(&unlisted);
        for (const Launch *launch : std::as_const(launches)) {
            const QString what = name + u" from "_s + launch->key.toString();
            closer.start();
            reader.launcher().open(*launch);
            closer.stop();
            QVERIFY2(reader.isVisible(), qPrintable(what));
            for (QWidget *window : shown_windows(&reader) - before) {
                window->close();
                QVERIFY2(!window->isVisible(), qPrintable(what + u" stays open"_s));
            }
        }
    }
    QVERIFY(reader.close());
    QVERIFY((shown_windows(&reader) - before).isEmpty());
}

QTEST_MAIN(TestToolSmoke)
#include "test_tool_smoke.moc"
