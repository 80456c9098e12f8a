/*
 * Keeps the program's tools in a map by name and makes each tool's entry on demand. The free
 * functions build the launch rows a descriptor carries; add() stores the descriptor, lazy_import()
 * runs the provider when no entry is cached, and the launch queries gather pointers to the stored
 * rows. Entries and rows are handed out by address, so registering a name again can invalidate
 * pointers obtained earlier for it.
 */
#include "platform/tool_registry.h"

#include "common/ui/dialogs.h"

#include <algorithm>

namespace orvane {

QWidget *refuse(const ToolContext &context, const Refusal &why)
{
    // The title alone decides: a refusal with a text but no title shows no dialog either.
    if (why.title.isEmpty())
        return nullptr;
    if (why.tone == Refusal::Critical)
        dialogs().critical(context.parent, why.title, why.text);
    else
        dialogs().warning(context.parent, why.title, why.text);
    return nullptr;
}

LaunchRow module_launch(const QString &key,
                        const QString &label,
                        int order,
                        const QString &member,
                        Opening opening)
{
    LaunchRow row;
    row.key = key;
    row.label = label;
    row.place = LaunchPlace::ModuleBar;
    row.order = order;
    row.member = member;
    row.opening = opening;
    return row;
}

LaunchRow menu_launch(const QString &key,
                      const QString &label,
                      const QString &tip,
                      LaunchPlace place,
                      int order,
                      const QString &member,
                      const QString &failure,
                      Opening opening)
{
    // module_launch() marks the row as ModuleBar, so the real place has to be set after this call.
    LaunchRow row = module_launch(key, label, order, member, opening);
    row.tip = tip;
    row.place = place;
    row.failure = failure;
    return row;
}

LaunchRow with_assistant(LaunchRow row, QStringList phrases, const QString &label)
{
    row.assistant_phrases = std::move(phrases);
    row.assistant_label = label.isEmpty() ? row.label : label;
    return row;
}

void ToolRegistry::add(ToolDescriptor tool)
{
    for (LaunchRow &row : tool.launches)
        row.tool = tool.name;
    // Copied before the move: the right side of the assignment is evaluated first, so
    // tools[tool.name] would look up a moved-from string.
    const QString name = tool.name;
    tools[name] = Tool{std::move(tool), std::nullopt};
}

void ToolRegistry::add(const QString &name, ToolProvider provider)
{
    Tool &tool = tools[name];
    tool.descriptor.name = name;
    tool.descriptor.provider = std::move(provider);
    // Without this, lazy_import() would go on returning the entry the previous provider made.
    tool.entry.reset();
}

const ToolEntry *ToolRegistry::lazy_import(const QString &name)
{
    const auto found = tools.find(name);
    if (found == tools.end() || !found->second.descriptor.provider)
        return nullptr;
    Tool &tool = found->second;
    // If the provider throws, nothing is assigned and the entry stays empty, so the next request
    // runs the provider again.
    if (!tool.entry)
        tool.entry = tool.descriptor.provider();
    return &*tool.entry;
}

bool ToolRegistry::contains(const QString &name) const
{
    return tools.contains(name);
}

QStringList ToolRegistry::names() const
{
    QStringList all;
    all.reserve(qsizetype(tools.size()));
    for (const auto &[name, tool] : tools)
        all.append(name);
    return all;
}

bool ToolRegistry::is_loaded(const QString &name) const
{
    const auto found = tools.find(name);
    return found != tools.end() && found->second.entry.has_value();
}

const ToolDescriptor *ToolRegistry::descriptor(const QString &name) const
{
    const auto found = tools.find(name);
    return found == tools.end() ? nullptr : &found->second.descriptor;
}

std::vector<const LaunchRow *> ToolRegistry::all_launches() const
{
    std::vector<const LaunchRow *> rows;
    for (const auto &[name, tool] : tools) {
        for (const LaunchRow &row : tool.descriptor.launches)
            rows.push_back(&row);
    }
    return rows;
}

std::vector<const LaunchRow *> ToolRegistry::launches(LaunchPlace place) const
{
    std::vector<const LaunchRow *> rows = all_launches();
    std::erase_if(rows, [place](const LaunchRow *row) { return row->place != place; });
    // Rows of equal order keep the sequence of all_launches(): by tool name, then by position in
    // the descriptor.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const LaunchRow *a, const LaunchRow *b) { return a->order < b->order; });
    return rows;
}

const LaunchRow *ToolRegistry::find_launch(QStringView key) const
{
    // When two rows share a key, the one whose tool name sorts first is found. The result points
    // into the registry, not into the temporary vector.
    for (const LaunchRow *row : all_launches()) {
        if (row->key == key)
            return row;
    }
    return nullptr;
}

} // namespace orvane
