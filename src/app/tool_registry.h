#pragma once

#include "common/tool_context.h"

#include <QString>
#include <QStringList>

#include <any>
#include <functional>
#include <map>
#include <optional>

class QWidget;

namespace orvane {

// What a reading entry hands back: the data, and how many items it holds.
struct ToolData
{
    std::any value;
    qsizetype count = 0;
};

// The entry point a tool yields once its code has been initialised. A tool fills the member that
// fits its kind. Failures are thrown as std::exception; the caller turns what() into its message.
struct ToolEntry
{
    // Window kinds: a new top-level window, not yet shown. nullptr means the tool declined to open
    // (it has said why, if it says anything).
    std::function<QWidget *(const ToolContext &)> create_window;
    // Function kinds: runs the tool and returns when it is done (the visual guide, the about box).
    std::function<void(const ToolContext &)> run;
    // Readers of a tool's data file (the quiz questions).
    std::function<ToolData(const QString &path)> read;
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

// Builds a tool's entry. It is where a tool's unit does its one-time set-up, so it runs at the
// first request for the tool and never before.
using ToolProvider = std::function<ToolEntry()>;

// The tool loader: tool names (as the reader's tables name them) mapped to providers, each run at
// most once, when its tool is first asked for. Interface thread only.
class ToolRegistry
{
public:
    // Registers `provider` under `name`, replacing an earlier one and its cached entry. Nothing of
    // the tool runs here.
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

private:
    struct Tool
    {
        ToolProvider provider;
        std::optional<ToolEntry> entry;
    };
    std::map<QString, Tool> tools; // node-based, so entries keep their address
};

// Registers every tool the program has. Adding a tool means adding one line here.
void register_builtin_tools(ToolRegistry &registry);

} // namespace orvane
