#pragma once

#include "platform/tool_context.h"

#include <QKeySequence>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QWidget;

namespace orvane {

// The entry point a tool yields once its code has been initialised. A tool fills the member that
// fits its kind. Failures are thrown as std::exception; the caller turns what() into its message.
struct ToolEntry
{
    // Window kinds: a new top-level window, not yet shown, or nullptr from refuse() when the tool
    // declines to open.
    std::function<QWidget *(const ToolContext &)> create_window;
    // Function kinds: runs the tool and returns when it is done (the visual guide, the about box).
    std::function<void(const ToolContext &)> run;
    // Closes what the tool keeps open of its own when the reader closes (the visual guide).
    std::function<void()> close;
};

inline ToolEntry window_tool(std::function<QWidget *(const ToolContext &)> create)
{
    ToolEntry entry;
    entry.create_window = std::move(create);
    return entry;
}

inline ToolEntry function_tool(std::function<void(const ToolContext &)> run)
{
    ToolEntry entry;
    entry.run = std::move(run);
    return entry;
}

// Why a tool does not open, as the user is told it; no title tells nothing (what went wrong has
// gone to the console, or there is nothing to say).
struct Refusal
{
    enum Tone { Warning, Critical };
    QString title;
    QString text;
    Tone tone = Warning;
};

// The one way a tool declines to open. Its factory finds out before anything of the window is
// built, returns refuse(context, why) in the window's place, and the user is told `why` through
// the dialog seam over the window that asked.
QWidget *refuse(const ToolContext &context, const Refusal &why = {});

// Builds a tool's entry. It is where a tool's unit does its one-time set-up, so it runs at the
// first request for the tool and never before.
using ToolProvider = std::function<ToolEntry()>;

// A tool whose window needs nothing read before it is built. Every tool window is built from the
// context; one whose factory reads its data first, to decline before building, takes that data
// as a second argument.
template<typename Window> ToolProvider window_on_context()
{
    return [] {
        return window_tool([](const ToolContext &c) -> QWidget * { return new Window(c); });
    };
}

// How a launch opens its tool.
enum class Opening {
    NewWindow,     // a new window on every request
    SingleWindow,  // the kept window is raised while it is visible, else a new one opens
    RunFunction,   // the tool runs its own window and returns when it closes
    RunUnparented, // as RunFunction, with no parent window (the modal about box)
};

// Where the reader offers a launch.
enum class LaunchPlace {
    ModuleBar, // a button of the module bar, four to a row
    FileMenu,
    ToolsMenu,
    HelpMenu,
};

// One way of opening a tool: a module-bar button (`label` is its text, its tooltip "Open " and
// the label) or a menu entry (`label` its text, `tip` its tooltip).
struct LaunchRow
{
    QString key; // the module-bar key, or the menu operation's own name
    QString label;
    QString tip;
    LaunchPlace place = LaunchPlace::ModuleBar;
    // The launch's position in its place, lowest first. In a menu each hundred is a section of its
    // own: a separator stands where the hundreds change.
    int order = 0;
    QKeySequence shortcut;
    QString member; // where the latest window of the kind is kept; empty keeps none
    Opening opening = Opening::NewWindow;
    QString failure; // the start of the "Error" message; empty: the tool's failure is its own
    // The assistant's words for the launch and the label of its reply; no words, no command.
    QStringList assistant_phrases;
    QString assistant_label;
    QString tool; // the tool the row belongs to; the registry fills it in
};

// A module-bar button; it opens a new window on every click unless `opening` says otherwise.
LaunchRow module_launch(const QString &key,
                        const QString &label,
                        int order,
                        const QString &member,
                        Opening opening = Opening::NewWindow);
// A menu entry; a failure shows a critical "Error" box with `failure` and the failure's own text.
LaunchRow menu_launch(const QString &key,
                      const QString &label,
                      const QString &tip,
                      LaunchPlace place,
                      int order,
                      const QString &member,
                      const QString &failure,
                      Opening opening = Opening::NewWindow);
// `row`, offered to the assistant under `phrases`; its reply names `label`, or the row's label.
LaunchRow with_assistant(LaunchRow row, QStringList phrases, const QString &label = {});

// Everything the program knows of one tool: its name, the ways the reader opens it, and how it is
// made. The title of the window the tool shows lets the smoke test and the manual's check find it;
// empty for a tool that shows nothing of its own (its dialogs go through the dialog seam).
struct ToolDescriptor
{
    QString name; // the name the registry and the reader's tables know the tool by
    QString title;
    std::vector<LaunchRow> launches;
    ToolProvider provider;
};

// The tools of the program: each one's descriptor, and the loader that makes it at its first
// request. Interface thread only.
class ToolRegistry
{
public:
    // Registers `tool`, replacing a tool of its name with its rows and cached entry. Nothing of
    // the tool runs here.
    void add(ToolDescriptor tool);
    // Replaces how `name` is made, keeping its title and launch rows (a new name gets none).
    void add(const QString &name, ToolProvider provider);

    // The entry of `name`: the first request runs the provider and keeps its entry, later requests
    // return the kept one. An unknown name gives nullptr. A provider that throws is not kept, and
    // its exception reaches the caller. The pointer stays valid until `name` is registered again.
    const ToolEntry *lazy_import(const QString &name);

    bool contains(const QString &name) const;
    // Every registered name, in code-point order.
    QStringList names() const;
    // True once the tool's provider has run.
    bool is_loaded(const QString &name) const;
    // The descriptor of `name`, or nullptr.
    const ToolDescriptor *descriptor(const QString &name) const;

    // The launch rows of `place`, in their order.
    std::vector<const LaunchRow *> launches(LaunchPlace place) const;
    // Every launch row, of every place.
    std::vector<const LaunchRow *> all_launches() const;
    // The launch of `key`, or nullptr.
    const LaunchRow *find_launch(QStringView key) const;

private:
    struct Tool
    {
        ToolDescriptor descriptor;
        std::optional<ToolEntry> entry;
    };
    std::map<QString, Tool> tools; // node-based, so entries keep their address
};

} // namespace orvane
