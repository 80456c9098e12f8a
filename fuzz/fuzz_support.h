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
#include <stdexcept>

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

// What a reader that throws std::runtime_error to refuse its input gave: its value, or the
// refusal's reason, which is never empty.
template<typename T> struct Attempt
{
    T value{};
    QString refusal;
};

template<typename Reader> auto attempt(Reader reader) -> Attempt<decltype(reader())>
{
    Attempt<decltype(reader())> result;
    try {
        result.value = reader();
    } catch (const std::runtime_error &error) {
        result.refusal = QString::fromUtf8(error.what());
        FUZZ_CHECK(!result.refusal.isEmpty());
    }
    return result;
}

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
