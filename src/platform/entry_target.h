#pragma once

#include <QString>
#include <QtPlugin>

namespace orvane {

// A tool window that shows one of its entries when asked by key, so a window that opened it
// through the launcher reaches the entry without knowing the tool's class (the reader opens a
// lexicon at a word's Strong's number this way).
class EntryTarget
{
public:
    virtual ~EntryTarget() = default;
    // Shows the entry of `key`; false, and nothing changed, when the tool has no such entry.
    virtual bool show_entry(const QString &key) = 0;
};

} // namespace orvane

Q_DECLARE_INTERFACE(orvane::EntryTarget, "org.orvane.EntryTarget")
