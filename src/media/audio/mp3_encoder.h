#pragma once

#include <QByteArray>

#include <cstdint>
#include <span>

namespace orvane {

// Encodes mono 16-bit samples as a constant-bit-rate MP3 with LAME. Throws std::runtime_error
// when the encoder refuses the parameters or the data.
QByteArray encode_mp3(std::span<const int16_t> samples, int sample_rate, int kbps = 48);

} // namespace orvane
