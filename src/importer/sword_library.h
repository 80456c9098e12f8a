#pragma once

#include "importer/module_entries.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace orvane {

// The installed SWORD modules (the system's and the user's own). The one place that speaks to
// the SWORD library; reading is single-threaded, as the library is.
class SwordLibrary
{
public:
    SwordLibrary();
    ~SwordLibrary();
    SwordLibrary(const SwordLibrary &) = delete;
    SwordLibrary &operator=(const SwordLibrary &) = delete;

    QList<ModuleInfo> modules() const;

    // The module of that name, compared without regard to case.
    std::optional<ModuleInfo> find_module(const QString &name) const;

    // Every entry of a verse-keyed module that holds text, in the order of its versification,
    // verses that the module links to the one before them left out. With `introductions`,
    // the introductions of books and chapters come too (as chapter or verse 0).
    std::vector<VerseEntry> verse_entries(const QString &module, bool introductions) const;

    // Every entry of a dictionary module, in the module's key order.
    std::vector<KeyedEntry> keyed_entries(const QString &module) const;

private:
    class Manager;
    std::unique_ptr<Manager> manager;
};

} // namespace orvane
