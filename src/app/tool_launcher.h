#pragma once

#include "app/tool_registry.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringView>

#include <functional>
#include <span>

class QWidget;

namespace orvane {

// How a launch opens its tool.
enum class Opening {
    NewWindow,     // a new window on every request
    SingleWindow,  // the kept window is raised while it is visible, else a new one opens
    RunFunction,   // the tool runs its own window and returns when it closes
    RunUnparented, // as RunFunction, with no parent window (the modal about box)
    Quiz,          // the question file is read first, and the window is made on its questions
};

// One way of opening a tool: from the module bar (`label` is the button's text) or from a menu
// (`label` is the entry's text, `tip` its tooltip).
struct Launch
{
    QStringView key; // the module-bar key, or the menu operation's own name
    QStringView label;
    QStringView tip;    // the menu entry's tooltip; a module button's is "Open " + label
    QStringView tool;   // the name the registry knows the tool by
    QStringView member; // where the latest window of the kind is kept; empty keeps none
    Opening opening;
    QStringView failure; // the start of the "Error" message; empty: the tool's failure is its own
};

// The module bar, in its order (four buttons to a row).
std::span<const Launch> module_bar_launches();
// The tools the menus open, by the menu operation's name.
std::span<const Launch> menu_launches();
// The launch of `key` from either table, or nullptr.
const Launch *find_launch(QStringView key);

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

    // Opens the launch of `key` (either table); an unknown key does nothing. Failures are shown
    // as the launch says, never thrown.
    void open(QStringView key);
    void open(const Launch &launch);

    // A new window of the registry's `tool`, registered and shown; nullptr when the tool is not
    // registered or declined. Failures are thrown, for the asking window to report.
    QWidget *open_tool_window(const QString &tool);

    // Adds `window` to the registered windows, unless it is null or there already.
    void register_window(QWidget *window);
    const QSet<QWidget *> &registered_windows() const { return child_windows; }
    // The latest window kept under `member`, or nullptr once it is gone.
    QWidget *kept_window(const QString &member) const { return tool_windows.value(member); }

    // Closes every registered and kept window and the visual guide; a window that refuses or
    // fails does not stop the others.
    void close_all();

private:
    QWidget *open_window(const Launch &launch, ToolContext context);
    void open_quiz(const Launch &launch);
    void run_function(const QString &tool, const ToolContext &context);

    QWidget *host;
    std::function<ToolContext()> make_context;
    ToolRegistry tools;
    QSet<QWidget *> child_windows;
    // The latest window of each kind (a newer one replaces the older here; both stay registered).
    QHash<QString, QPointer<QWidget>> tool_windows;
    // The context of the launcher's connections, so none outlives it.
    QObject connections;
};

} // namespace orvane
