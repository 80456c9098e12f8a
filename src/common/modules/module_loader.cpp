/*
 * Opens shared modules on demand and hands out the interface pointer that each one's entry
 * function returns. module_interface() looks in a process-wide registry first; on a miss it walks
 * the folders, loads the library, calls the entry and records the result. A failure is recorded
 * like a success, so a refused module is not tried again until set_module_folders() clears the
 * records. One mutex guards the registry's map, folders and reporter.
 */
#include "common/modules/module_loader.h"

#include "common/console.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <map>
#include <mutex>
#include <string>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

struct Loaded
{
    void *interface = nullptr;
    QString error;
};

struct Registry
{
    std::mutex lock;
    // Keyed by ModuleSpec::file alone: two specs naming the same file share the first result,
    // whatever their entry.
    std::map<std::string, Loaded> modules;
    QStringList folders;
    ModuleFailureReporter reporter;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

// The executable's folder, also in a program that has no application object (a fuzz target, a
// command-line tool).
QString executable_folder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Drops the last path component: /opt/app/bin/tool gives /opt/app/bin.
    return QFileInfo(u"/proc/self/exe"_s).canonicalFilePath().section(u'/', 0, -2);
}

QStringList default_folders()
{
    QStringList folders;
    if (const QString here = executable_folder(); !here.isEmpty())
        folders << here;
#ifdef ORVANE_INSTALLED_MODULE_DIR
    const QString installed = QStringLiteral(ORVANE_INSTALLED_MODULE_DIR);
    if (!folders.contains(installed))
        folders << installed;
#endif
    return folders;
}

Loaded open_module(const ModuleSpec &module, const QStringList &folders)
{
    const QString file = u"lib"_s + QString::fromLatin1(module.file) + u".so"_s;
    QStringList reasons;
    for (const QString &folder : folders) {
        const QString path = QDir(folder).filePath(file);
        if (!QFileInfo::exists(path))
            continue;
        QLibrary library(path);
        // Set before load(), because the interface pointer must outlive this local QLibrary.
        library.setLoadHints(QLibrary::PreventUnloadHint);
        if (!library.load()) {
            reasons << library.errorString();
            continue;
        }
        using Entry = void *(*)();
        const auto entry = reinterpret_cast<Entry>(library.resolve(module.entry));
        if (!entry) {
            reasons << u"%1 has no %2"_s.arg(path, QString::fromLatin1(module.entry));
            continue;
        }
        if (void *interface = entry())
            return {interface, {}};
        reasons << u"%1 did not start"_s.arg(path);
    }
    if (reasons.isEmpty())
        reasons << u"%1 was not found in %2"_s.arg(file, folders.join(u", "_s));
    return {nullptr, reasons.join(u"; "_s)};
}

} // namespace

QStringList module_folders()
{
    Registry &r = registry();
    const std::lock_guard guard(r.lock);
    return r.folders.isEmpty() ? default_folders() : r.folders;
}

void *module_interface(const ModuleSpec &module, QString *error)
{
    Registry &r = registry();
    ModuleFailureReporter reporter;
    Loaded loaded;
    {
        const std::lock_guard guard(r.lock);
        const auto known = r.modules.find(module.file);
        if (known != r.modules.end()) {
            if (error)
                *error = known->second.error;
            return known->second.interface;
        }
        // Opened under the lock, so two threads asking at once open it once. The entry function
        // must not call back into these functions, as the mutex is not recursive.
        loaded = open_module(module, r.folders.isEmpty() ? default_folders() : r.folders);
        r.modules[module.file] = loaded;
        // Copied out so that it runs after the lock is released and may itself call the loader.
        reporter = r.reporter;
    }
    if (error)
        *error = loaded.error;
    if (!loaded.interface) {
        const QString title = QString::fromLatin1(module.title);
        if (reporter)
            reporter(title, loaded.error);
        else
            console_line(u"The %1 module could not be loaded: %2"_s.arg(title, loaded.error));
    }
    return loaded.interface;
}

void set_module_failure_reporter(ModuleFailureReporter reporter)
{
    Registry &r = registry();
    const std::lock_guard guard(r.lock);
    r.reporter = std::move(reporter);
}

void set_module_folders(const QStringList &folders)
{
    Registry &r = registry();
    const std::lock_guard guard(r.lock);
    r.folders = folders;
    // Pointers already handed out stay valid, since clearing the map unloads nothing; a module
    // that failed is tried again and may be reported again.
    r.modules.clear();
}

} // namespace orvane
