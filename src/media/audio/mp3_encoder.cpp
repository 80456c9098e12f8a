/*
 * Passes samples to the LAME module, asking the loader for it on each call, and turns a load
 * failure or the module's error text into a std::runtime_error.
 */
#include "media/audio/mp3_encoder.h"

#include "media/audio/mp3_backend.h"

#include <stdexcept>

namespace orvane {

QByteArray encode_mp3(std::span<const int16_t> samples, int sample_rate, int kbps)
{
    QString error;
    auto *lame = load_module<Mp3Backend>(mp3_module, &error);
    if (!lame)
        throw std::runtime_error("the MP3 encoder could not be loaded: " + error.toStdString());
    QByteArray out = lame->encode(samples.data(), samples.size(), sample_rate, kbps, error);
    if (!error.isEmpty())
        throw std::runtime_error(error.toStdString());
    return out;
}

} // namespace orvane
