#include "media/audio/mp3_encoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvane {

QByteArray encode_mp3(std::span<const int16_t> samples, int sample_rate, int kbps)
{
    const std::unique_ptr<lame_global_flags, decltype(&lame_close)> lame(lame_init(), &lame_close);
    if (!lame)
        throw std::runtime_error("the MP3 encoder could not start");
    lame_set_num_channels(lame.get(), 1);
    lame_set_mode(lame.get(), MONO);
    lame_set_in_samplerate(lame.get(), sample_rate);
    lame_set_out_samplerate(lame.get(), sample_rate);
    lame_set_brate(lame.get(), kbps);
    lame_set_quality(lame.get(), 5);
    lame_set_write_id3tag_automatic(lame.get(), 0);
    if (lame_init_params(lame.get()) < 0)
        throw std::runtime_error("the MP3 encoder refused " + std::to_string(sample_rate) +
                                 " Hz at " + std::to_string(kbps) + " kbit/s");

    QByteArray out;
    constexpr std::size_t block = 8192;
    // LAME's own bound for the output of one call: 1.25 * samples + 7200.
    std::vector<unsigned char> buffer(block * 5 / 4 + 7200);
    for (std::size_t start = 0; start < samples.size(); start += block) {
        const std::size_t count = std::min(block, samples.size() - start);
        // LAME takes a non-const pointer but does not write through it.
        auto *pcm = const_cast<short *>(reinterpret_cast<const short *>(samples.data() + start));
        const int written =
            lame_encode_buffer(lame.get(), pcm, pcm, int(count), buffer.data(), int(buffer.size()));
        if (written < 0)
            throw std::runtime_error("the MP3 encoder failed (" + std::to_string(written) + ")");
        out.append(reinterpret_cast<const char *>(buffer.data()), written);
    }
    const int tail = lame_encode_flush(lame.get(), buffer.data(), int(buffer.size()));
    if (tail < 0)
        throw std::runtime_error("the MP3 encoder failed at the end (" + std::to_string(tail) +
                                 ")");
    out.append(reinterpret_cast<const char *>(buffer.data()), tail);
    return out;
}

} // namespace orvane
