#pragma once

#include "platform/tool_registry.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringView>

#include <functional>

class QWidget;

namespace orvane {

// Opens the tool windows of the reader: it looks a tool up in the registry at its first request,
// keeps the latest window of each kind, registers every window it opens and closes them all when
// the reader closes. Interface thread only.
class ToolLauncher
{
public:
    // `host` is the parent of the launcher's message boxes; `context` gives what a tool is
    // handed at the moment it opens.
    ToolLauncher(QWidget *host, std::function<ToolContext()> context);
    // Deletes the registered windows that are still there (they have no parent to do it).
    ~ToolLauncher();
    ToolLauncher(const ToolLauncher &) = delete;
    ToolLauncher &operator=(const ToolLauncher &) = delete;

    ToolRegistry &registry() { return tools; }

    // Opens the launch of `key` (any place); an unknown key does nothing. Failures are shown
    // as the launch says, never thrown.
    void open(QStringView key);
    void open(const LaunchRow &launch);

    // A new window of the registry's `tool`, registered and shown; nullptr when the tool is not
    // registered or declined. Failures are thrown, for the asking window to report.
    QWidget *open_tool_window(const QString &tool);

    // Adds `window` to the registered windows, unless it is null or there already. Escape
    // closes a registered window, and closing one gives the focus back to the focus home.
    void register_window(QWidget *window);
    // Where the keyboard goes back to when a tool window closes (the reader's search box).
    void set_focus_home(QWidget *widget) { focus_home = widget; }
    const QSet<QWidget *> &registered_windows() const { return child_windows; }
    // The latest window kept under `member`, or nullptr once it is gone.
    QWidget *kept_window(const QString &member) const { return tool_windows.value(member); }

    // Closes every registered and kept window and what each opened tool keeps open of its own; a
    // window that refuses or fails does not stop the others.
    void close_all();

private:
    QWidget *open_window(const LaunchRow &launch, const ToolContext &context);
    void run_function(const QString &tool, const ToolContext &context);

    QWidget *host;
    std::function<ToolContext()> make_context;
    ToolRegistry tools;
    QSet<QWidget *> child_windows;
    // The latest window of each kind (a newer one replaces the older here; both stay registered).
    QHash<QString, QPointer<QWidget>> tool_windows;
    QPointer<QWidget> focus_home;
    // The context of the launcher's connections, so none outlives it.
    QObject connections;
};

} // namespace orvane
