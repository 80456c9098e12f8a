#include "importer/sword_library.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>

namespace orvane {

namespace {

bool config_is(const sword::SWModule &module, const char *key, const char *value)
{
    const char *entry = module.getConfigEntry(key);
    return entry && qstricmp(entry, value) == 0;
}

// SWORD hands over the bytes as a module stores them. A module that declares no encoding is
// taken to be Latin-1, yet some such modules hold UTF-8; bytes that are valid UTF-8 stay so.
QByteArray as_utf8(const char *bytes, bool declared_utf8)
{
    QByteArray raw(bytes ? bytes : "");
    if (declared_utf8)
        return raw;
    QStringDecoder decoder(QStringDecoder::Utf8);
    [[maybe_unused]] const QString decoded = decoder(raw);
    return decoder.hasError() ? QString::fromLatin1(raw).toUtf8() : raw;
}

bool has_feature(const sword::SWModule &module, const char *feature)
{
    const auto [first, last] = module.getConfig().equal_range("Feature");
    for (auto entry = first; entry != last; ++entry) {
        if (qstricmp(entry->second.c_str(), feature) == 0)
            return true;
    }
    return false;
}

QString text_of(const char *bytes)
{
    return QString::fromUtf8(as_utf8(bytes, false));
}

} // namespace

class SwordLibrary::Manager : public sword::SWMgr
{
public:
    Manager() : SWMgr(nullptr, nullptr, false)
    {
        // Loaded here rather than by SWMgr's constructor, so that createModule() below is used.
        load();
        // Modules in other markups than OSIS are read through SWORD's plain rendering, which
        // follows these options: the text alone, without notes, headings or numbers.
        for (const sword::SWBuf &option : getGlobalOptions()) {
            for (const sword::SWBuf &value : getGlobalOptionValues(option.c_str())) {
                if (value == "Off")
                    setGlobalOption(option.c_str(), "Off");
            }
        }
    }

protected:
    sword::SWModule *
    createModule(const char *name, const char *driver, sword::ConfigEntMap &section) override
    {
        const QByteArray checked = checked_driver(driver, section);
        return SWMgr::createModule(name, checked.constData(), section);
    }

private:
    // Some packaged modules (the Matthew Henry commentary among them) declare the zCom4 or
    // zText4 driver, whose index has 12-byte records, while their index files have the 10-byte
    // records of zCom and zText; read as declared they give text at the wrong verses and
    // nothing for most. The size of the index files tells which driver fits.
    QByteArray checked_driver(const char *driver, const sword::ConfigEntMap &section) const
    {
        const QByteArray declared(driver);
        if (declared != "zCom4" && declared != "zText4")
            return declared;
        const auto path = section.find("DataPath");
        if (path == section.end())
            return declared;
        const QString folder = QString::fromLocal8Bit(prefixPath) + u'/' +
                               QString::fromLocal8Bit(path->second.c_str()) + u'/';
        bool found = false;
        bool fits_declared = true;
        bool fits_short = true;
        for (const char *index : {"ot.bzv", "nt.bzv"}) {
            const QFileInfo file(folder + QLatin1String(index));
            if (!file.exists())
                continue;
            found = true;
            fits_declared = fits_declared && file.size() % 12 == 0;
            fits_short = fits_short && file.size() % 10 == 0;
        }
        if (found && !fits_declared && fits_short)
            return declared.chopped(1);
        return declared;
    }
};

SwordLibrary::SwordLibrary() : manager(std::make_unique<Manager>()) {}

SwordLibrary::~SwordLibrary() = default;

QList<ModuleInfo> SwordLibrary::modules() const
{
    QList<ModuleInfo> list;
    for (const auto &[name, module] : manager->getModules())
        list.append({text_of(name.c_str()), text_of(module->getType()),
                     text_of(module->getDescription()), has_feature(*module, "StrongsNumbers")});
    return list;
}

std::optional<ModuleInfo> SwordLibrary::find_module(const QString &name) const
{
    for (const ModuleInfo &info : modules()) {
        if (info.name.compare(name, Qt::CaseInsensitive) == 0)
            return info;
    }
    return std::nullopt;
}

std::vector<VerseEntry> SwordLibrary::verse_entries(const QString &module, bool introductions) const
{
    std::vector<VerseEntry> entries;
    const std::optional<ModuleInfo> info = find_module(module);
    sword::SWModule *source = info ? manager->getModule(info->name.toUtf8().constData()) : nullptr;
    auto *key = source ? dynamic_cast<sword::VerseKey *>(source->getKey()) : nullptr;
    if (!key)
        return entries;
    key->setIntros(introductions);
    const bool utf8 = config_is(*source, "Encoding", "UTF-8");
    const bool osis = config_is(*source, "SourceType", "OSIS");
    std::unique_ptr<sword::SWKey> previous;
    for (source->setPosition(sword::TOP); !source->popError(); source->increment()) {
        const auto *at = static_cast<const sword::VerseKey *>(source->getKey());
        const bool linked = previous && source->isLinked(previous.get(), at);
        previous.reset(at->clone());
        // The module and testament headings belong to no book; SWORD has no name for them.
        if (linked || at->getTestament() == 0 || at->getBook() == 0)
            continue;
        VerseEntry entry;
        entry.book = QString::fromLatin1(at->getOSISBookName());
        entry.chapter = at->getChapter();
        entry.verse = at->getVerse();
        if (osis) {
            entry.markup = as_utf8(source->getRawEntry(), utf8);
            if (entry.markup.trimmed().isEmpty())
                continue;
        } else {
            entry.plain = QString::fromUtf8(as_utf8(source->stripText(), utf8));
            if (entry.plain.trimmed().isEmpty())
                continue;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<KeyedEntry> SwordLibrary::keyed_entries(const QString &module) const
{
    std::vector<KeyedEntry> entries;
    const std::optional<ModuleInfo> info = find_module(module);
    sword::SWModule *source = info ? manager->getModule(info->name.toUtf8().constData()) : nullptr;
    if (!source)
        return entries;
    const bool utf8 = config_is(*source, "Encoding", "UTF-8");
    for (source->setPosition(sword::TOP); !source->popError(); source->increment()) {
        KeyedEntry entry{QString::fromUtf8(as_utf8(source->getKeyText(), utf8)),
                         as_utf8(source->getRawEntry(), utf8)};
        if (!entry.markup.trimmed().isEmpty())
            entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace orvane
