#pragma once

#include "common/modules/module_loader.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace orvane {

// The narrow interface between the MP3 encoding and LAME's module.
class Mp3Backend
{
public:
    // Mono 16-bit samples as a constant-bit-rate MP3; `error` set when LAME refuses the
    // parameters or the data. Any thread.
    virtual QByteArray encode(const int16_t *samples, std::size_t count, int sample_rate,
                              int kbps, QString &error) = 0;

protected:
    ~Mp3Backend() = default;
};

inline constexpr ModuleSpec mp3_module{"orvane_mp3_lame", "orvane_mp3_backend", "MP3 encoding"};

} // namespace orvane
