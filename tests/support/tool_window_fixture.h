#pragma once

#include "app/app_tools.h"
#include "platform/tool_registry.h"
#include "recording_dialogs.h"
#include "temp_app_dir.h"
#include "themes/contrast.h"
#include "themes/theme.h"
#include "themes/theme_manager.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

#include <memory>
#include <vector>

namespace orvane::test {

// One tool window's test: a fresh application directory, recorded message boxes and file
// dialogs, a theme manager that reads that directory, and tools opened as the reader opens them,
// through the registry. Tests write their files into `dir` before open().
struct ToolWindowFixture
{
    TempAppDir dir;
    RecordingDialogs dialogs;
    ToolRegistry registry;
    std::vector<QPointer<QWidget>> windows;

    ToolWindowFixture()
    {
        reset_theme_manager_for_tests();
        register_builtin_tools(registry);
    }

    ~ToolWindowFixture()
    {
        for (const QPointer<QWidget> &window : windows)
            delete window.data();
        reset_theme_manager_for_tests();
    }

    // The window the registry's `tool` makes, shown; nullptr when the tool declined to open.
    QWidget *open(const QString &tool, ToolContext context = {})
    {
        theme_manager();
        const ToolEntry *entry = registry.lazy_import(tool);
        if (!entry || !entry->create_window)
            return nullptr;
        QWidget *window = entry->create_window(context);
        if (window) {
            windows.emplace_back(window);
            window->show();
        }
        return window;
    }

    template<typename Window> Window *open_as(const QString &tool, ToolContext context = {})
    {
        return qobject_cast<Window *>(open(tool, std::move(context)));
    }

    // The text of the critical "Error" box a tool that failed to open showed, when that box is
    // all it showed; empty otherwise.
    QString failure_shown() const
    {
        if (dialogs.messages.size() != 1 || dialogs.last().kind != QStringLiteral("critical") ||
            dialogs.last().title != QStringLiteral("Error"))
            return {};
        return dialogs.last().text;
    }
};

// Every theme in turn made current (the window follows it); the labels of `window` whose text
// falls below the readable contrast on the colour behind them, as "theme: label text (ratio)".
inline QStringList faint_labels_in_every_theme(QWidget *window)
{
    QStringList faint;
    for (const ThemeEntry &entry : theme_table()) {
        theme_manager().set_theme(entry.key);
        for (QLabel *label : window->findChildren<QLabel *>()) {
            if (label->text().isEmpty())
                continue;
            label->ensurePolished();
            const QWidget *ground = label->autoFillBackground() ? label : label->parentWidget();
            const double ratio =
                contrast_ratio(label->palette().color(label->foregroundRole()).name(),
                               ground->palette().color(ground->backgroundRole()).name());
            if (ratio < MIN_TEXT_CONTRAST)
                faint << QStringLiteral("%1: %2 (%3)")
                             .arg(entry.key, label->text(), QString::number(ratio, 'f', 1));
        }
    }
    return faint;
}

// One row of a data table (column "tool") for each tool the program registers, in their order.
inline void add_registered_tool_rows()
{
    ToolRegistry registry;
    register_builtin_tools(registry);
    for (const QString &name : registry.names())
        QTest::newRow(qPrintable(name)) << name;
}

// The reader's texts beside the program, as the tools find them in an installed copy.
inline void link_program_files(const TempAppDir &dir)
{
    const QDir imported(qEnvironmentVariable("ORVANE_TEST_DATA_DIR"));
    for (const QString &name : imported.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
        QFile::link(imported.filePath(name), dir.file(name));
    const QDir data(QDir(qEnvironmentVariable("ORVANE_SOURCE_DIR")).filePath(QStringLiteral("data")));
    for (const QString &name : data.entryList(QDir::Files))
        QFile::link(data.filePath(name), dir.file(name));
}

// Opens the registry's `entry` as the reader does and hands `look` each window it shows, shown
// and exposed: the window a tool makes (kept by `fx`), or, for a tool that runs its own window
// and returns when it closes, each new top-level window while it runs (closed after the look).
// False when the tool showed no window.
inline bool with_tool_windows(ToolWindowFixture &fx,
                              const ToolEntry &entry,
                              const ToolContext &context,
                              const std::function<void(QWidget *)> &look)
{
    bool opened = false;
    if (entry.create_window) {
        QWidget *window = entry.create_window(context);
        if (window) {
            fx.windows.emplace_back(window);
            window->show();
            opened = QTest::qWaitForWindowExposed(window);
            if (opened)
                look(window);
        }
    } else if (entry.run) {
        const QWidgetList tops = QApplication::topLevelWidgets();
        const QSet<QWidget *> before(tops.cbegin(), tops.cend());
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (before.contains(window) || !window->isVisible())
                    continue;
                opened = true;
                look(window);
                window->close();
            }
        });
        timer.start(500);
        entry.run(context);
    }
    return opened;
}

} // namespace orvane::test
