#include "reader/core/assistant_commands.h"
#include "reader/widgets/main_window.h"
#include "platform/tool_launcher.h"
#include "reader_fixture.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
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

// The reader over the real texts and the program's own data, so the tools that need their files
// open.
BibleReaderApp &start_with_program_data(ReaderFixture &fx)
{
    fx.write_versions({u"KJV"_s});
    fx.copy_program_data();
    fx.dir.write(u"quiz.xml"_s,
                 "<quiz><que><text>Q</text><correct>A</correct><wrong>B</wrong><wrong>C</wrong>"
                 "</que></quiz>");
    return fx.start();
}

// The focusable controls of `window` a screen reader has no name for, and the first rows of each
// list or table read as nothing but their kind.
QStringList unnamed_controls(QWidget *window)
{
    QStringList unnamed;
    const auto describe = [](const QWidget *widget) {
        return QString::fromLatin1(widget->metaObject()->className()) + u' ' + widget->objectName();
    };
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *widget : std::as_const(widgets)) {
        if (!widget->isVisibleTo(window) || widget->focusPolicy() == Qt::NoFocus)
            continue;
        QAccessibleInterface *access = QAccessible::queryAccessibleInterface(widget);
        if (widget != window &&
            (!access || access->text(QAccessible::Name).trimmed().isEmpty()))
            unnamed << describe(widget);
        // Qt's own inner views (a calendar's days) name their cells themselves.
        auto *view = qobject_cast<QAbstractItemView *>(widget);
        if (!view || widget->objectName().startsWith(u"qt_"_s) || !view->model() || !access || !access->tableInterface())
            continue;
        QAccessibleTableInterface *table = access->tableInterface();
        const int rows = std::min(table->rowCount(), 5);
        for (int row = 0; row < rows; ++row) {
            QAccessibleInterface *cell = table->cellAt(row, 0);
            if (cell && cell->text(QAccessible::Name).trimmed().isEmpty())
                unnamed << describe(widget) + u" row "_s + QString::number(row);
        }
    }
    return unnamed;
}

} // namespace

// Opens every registered tool the way the reader does and closes it again: a tool joins this
// test by being registered, and passes only when the window its descriptor names shows.
class TestToolSmoke : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void every_launch_row_names_a_registered_tool();
    void every_registered_tool_shows_its_window_and_closes();
    void every_focusable_control_of_every_tool_has_a_name();
};

void TestToolSmoke::every_launch_row_names_a_registered_tool()
{
    ReaderFixture fx;
    fx.write_versions({u"KJV"_s});
    BibleReaderApp &reader = fx.start();
    ToolRegistry &tools = reader.tools();

    QSet<QString> keys;
    for (const LaunchRow *row : tools.all_launches()) {
        QVERIFY2(!keys.contains(row->key), qPrintable(row->key + u" is launched twice"_s));
        keys.insert(row->key);
        const ToolDescriptor *tool = tools.descriptor(row->tool);
        QVERIFY2(tool && tool->provider, qPrintable(row->key + u" names no registered tool"_s));
        QVERIFY2(!row->label.isEmpty(), qPrintable(row->key));
    }
    // "open" and each word the assistant knows a tool by opens that tool; the bare word opens no
    // other tool ("topic index" alone is the assistant's own topic command).
    const AssistantHost &host = reader;
    const auto route = [&host](const QString &typed) {
        return route_assistant_command(typed, host.version_names(), host.assistant_modules());
    };
    for (const LaunchRow *row : tools.all_launches()) {
        for (const QString &phrase : row->assistant_phrases) {
            const AssistantCommand opened = route(u"open "_s + phrase);
            QVERIFY2(opened.module && opened.module->launch == row->key,
                     qPrintable(u"open "_s + phrase + u" does not open "_s + row->key));
            const AssistantCommand bare = route(phrase);
            if (bare.module)
                QVERIFY2(bare.module->launch == row->key,
                         qPrintable(phrase + u" opens "_s + bare.module->launch));
        }
    }
}

void TestToolSmoke::every_registered_tool_shows_its_window_and_closes()
{
    ReaderFixture fx;
    BibleReaderApp &reader = start_with_program_data(fx);
    const QSet<QWidget *> before = shown_windows(&reader);

    // Tools that run their own window (the visual guide, the about box) return once it closes:
    // whatever shows up while one runs is seen and closed for it.
    QStringList titles;
    const auto close_new_windows = [&reader, &before, &titles] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            titles.append(modal->windowTitle());
            modal->close();
        }
        for (QWidget *window : shown_windows(&reader) - before) {
            titles.append(window->windowTitle());
            window->close();
        }
    };
    QTimer closer;
    closer.setInterval(50);
    connect(&closer, &QTimer::timeout, &reader, close_new_windows);

    for (const QString &name : reader.tools().names()) {
        const ToolDescriptor *tool = reader.tools().descriptor(name);
        std::vector<LaunchRow> launches = tool->launches;
        // A tool no menu opens (the highlights viewer) is opened as a new window of its own.
        if (launches.empty()) {
            LaunchRow unlisted;
            unlisted.key = name;
            unlisted.tool = name;
            launches.push_back(unlisted);
        }
        for (const LaunchRow &launch : launches) {
            const QString what = name + u" from "_s + launch.key;
            titles.clear();
            closer.start();
            reader.launcher().open(launch);
            closer.stop();
            QVERIFY2(reader.isVisible(), qPrintable(what));
            for (QWidget *window : shown_windows(&reader) - before) {
                titles.append(window->windowTitle());
                window->close();
                QVERIFY2(!window->isVisible(), qPrintable(what + u" stays open"_s));
            }
            if (tool->title.isEmpty())
                QVERIFY2(titles.isEmpty(), qPrintable(what + u" showed "_s + titles.join(u", ")));
            else
                QVERIFY2(titles.contains(tool->title),
                         qPrintable(what + u" showed no \""_s + tool->title + u"\" but: "_s +
                                    titles.join(u", ")));
        }
    }
    QVERIFY(reader.close());
    QVERIFY((shown_windows(&reader) - before).isEmpty());
}

// Every window a registered tool shows, read as a screen reader reads it: a control it cannot name
// is announced by its kind alone.
void TestToolSmoke::every_focusable_control_of_every_tool_has_a_name()
{
    ReaderFixture fx;
    BibleReaderApp &reader = start_with_program_data(fx);
    const QSet<QWidget *> before = shown_windows(&reader);

    QStringList report;
    const auto read_and_close = [&reader, &before, &report](const QString &tool) {
        QList<QWidget *> windows = (shown_windows(&reader) - before).values();
        if (QWidget *modal = QApplication::activeModalWidget(); modal && !windows.contains(modal))
            windows.append(modal);
        for (QWidget *window : std::as_const(windows)) {
            const QStringList unnamed = unnamed_controls(window);
            if (!unnamed.isEmpty())
                report << u"%1 (%2): %3 unnamed: %4"_s.arg(tool, window->windowTitle())
                              .arg(unnamed.size())
                              .arg(unnamed.join(u", "_s));
            window->close();
        }
    };
    for (const QString &name : reader.tools().names()) {
        const ToolDescriptor *tool = reader.tools().descriptor(name);
        LaunchRow launch = tool->launches.empty() ? LaunchRow() : tool->launches.front();
        if (tool->launches.empty()) {
            launch.key = name;
            launch.tool = name;
        }
        const ToolEntry *entry = reader.tools().lazy_import(name);
        QVERIFY(entry);
        if (entry->create_window) {
            QWidget *window = reader.launcher().open_tool_window(name);
            QVERIFY2(window, qPrintable(name));
            QTest::qWait(100);
        } else {
            // A tool that runs its own window returns once it closes: it is read while it runs.
            QTimer::singleShot(300, &reader, [&read_and_close, name] { read_and_close(name); });
            reader.launcher().open(launch);
        }
        read_and_close(name);
    }
    if (!report.isEmpty())
        qInfo().noquote() << u"unnamed controls:\n"_s + report.join(u'\n');
    QVERIFY2(report.isEmpty(), qPrintable(u"%1 windows with unnamed controls"_s.arg(report.size())));
    QVERIFY(reader.close());
}

QTEST_MAIN(TestToolSmoke)
#include "test_tool_smoke.moc"
