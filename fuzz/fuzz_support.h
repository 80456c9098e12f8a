#pragma once

// What every fuzz target shares: the input as bytes, a check that stops the run with a finding,
// and an application directory of its own for the targets that go through files.

#include "common/app_paths.h"
#include "temp_app_dir.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace orvane::fuzz {

inline QByteArray input(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// A broken invariant is a finding like a crash: libFuzzer keeps the input that caused it.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "invariant broken at %s:%d: %s\n", __FILE__, __LINE__,            \
                         #condition);                                                              \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// One temporary application directory for the whole run (the tests' own), emptied before each
// input.
class AppDir : public test::TempAppDir
{
public:
    void clear() const
    {
        QDir folder(path());
        for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
            folder.remove(name);
    }
    // The names in the directory other than `name`.
    QStringList others(const QString &name) const
    {
        QStringList names = QDir(path()).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(name);
        return names;
    }
};

inline AppDir &app_dir()
{
    static AppDir dir;
    dir.clear();
    return dir;
}

} // namespace orvane::fuzz
