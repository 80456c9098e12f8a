#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace orvane {

// A shared module the program opens when a tool first needs it, so the reader's start does not
// pay for the libraries behind it (image scaling, audio, MP3 encoding, archives). A module
// exports one C function, `entry`, that returns its interface object, which lives as long as the
// process: a module is never unloaded.
struct ModuleSpec
{
    const char *file;  // base name of the module file, without "lib" and ".so"
    const char *entry; // the exported function returning the interface
    const char *title; // what the user is told could not be loaded ("image scaling")
};

// The folders searched, in order: the one beside the executable, then the library folder the
// program is installed to.
QStringList module_folders();

// The interface of `module`, opened on the first call and kept; nullptr when the module cannot be
// loaded, `error` (when given) saying why. A failure is reported once a module to the failure
// reporter; later calls answer from the first attempt. Any thread.
void *module_interface(const ModuleSpec &module, QString *error = nullptr);

template<typename Interface>
Interface *load_module(const ModuleSpec &module, QString *error = nullptr)
{
    return static_cast<Interface *>(module_interface(module, error));
}

// What happens when a module cannot be loaded, besides the caller's own failure path: the
// program shows a message box; without a reporter the failure goes to the console. The
// reporter may be called from any thread.
using ModuleFailureReporter = std::function<void(const QString &title, const QString &reason)>;
void set_module_failure_reporter(ModuleFailureReporter reporter);

// Tests: look for modules in `folders` instead and forget what was loaded or refused (a module
// already opened stays in memory and is found again); an empty list restores the defaults.
void set_module_folders(const QStringList &folders);

} // namespace orvane
