#include "app/tool_registry.h"

#include "reference/concordance.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane {

void ToolRegistry::add(const QString &name, ToolProvider provider)
{
    tools[name] = Tool{std::move(provider), std::nullopt};
}

const ToolEntry *ToolRegistry::lazy_import(const QString &name)
{
    const auto found = tools.find(name);
    if (found == tools.end() || !found->second.provider)
        return nullptr;
    Tool &tool = found->second;
    if (!tool.entry)
        tool.entry = tool.provider();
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

void register_builtin_tools(ToolRegistry &registry)
{
    // One line a tool; a tool's code runs at its first request only.
    registry.add(u"BibleConcordance"_s, [] {
        return window_tool([](const ToolContext &) { return open_concordance(); });
    });
    registry.add(u"BibleSubjectIndex"_s, [] {
        return window_tool([](const ToolContext &) { return open_subject_index(); });
    });
}

} // namespace orvane
