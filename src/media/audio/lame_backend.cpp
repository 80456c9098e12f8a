// LAME behind the MP3 encoding: a module of its own, opened at the first encoding.

#include "media/audio/mp3_backend.h"

#include <lame/lame.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace orvane {

namespace {

class LameBackend final : public Mp3Backend
{
public:
    QByteArray encode(const int16_t *samples, std::size_t count, int sample_rate, int kbps,
                      QString &error) override
    {
        const std::unique_ptr<lame_global_flags, decltype(&lame_close)> lame(lame_init(),
                                                                             &lame_close);
        if (!lame) {
            error = QStringLiteral("the MP3 encoder could not start");
            return {};
        }
        lame_set_num_channels(lame.get(), 1);
        lame_set_mode(lame.get(), MONO);
        lame_set_in_samplerate(lame.get(), sample_rate);
        lame_set_out_samplerate(lame.get(), sample_rate);
        lame_set_brate(lame.get(), kbps);
        lame_set_quality(lame.get(), 5);
        lame_set_write_id3tag_automatic(lame.get(), 0);
        if (lame_init_params(lame.get()) < 0) {
            error = QStringLiteral("the MP3 encoder refused %1 Hz at %2 kbit/s")
                        .arg(sample_rate)
                        .arg(kbps);
            return {};
        }

        QByteArray out;
        constexpr std::size_t block = 8192;
        // LAME's own bound for the output of one call: 1.25 * samples + 7200.
        std::vector<unsigned char> buffer(block * 5 / 4 + 7200);
        for (std::size_t start = 0; start < count; start += block) {
            const std::size_t part = std::min(block, count - start);
            // LAME takes a non-const pointer but does not write through it.
            auto *pcm = const_cast<short *>(reinterpret_cast<const short *>(samples + start));
            const int written = lame_encode_buffer(lame.get(), pcm, pcm, int(part), buffer.data(),
                                                   int(buffer.size()));
            if (written < 0) {
                error = QStringLiteral("the MP3 encoder failed (%1)").arg(written);
                return {};
            }
            out.append(reinterpret_cast<const char *>(buffer.data()), written);
        }
        const int tail = lame_encode_flush(lame.get(), buffer.data(), int(buffer.size()));
        if (tail < 0) {
            error = QStringLiteral("the MP3 encoder failed at the end (%1)").arg(tail);
            return {};
        }
        out.append(reinterpret_cast<const char *>(buffer.data()), tail);
        return out;
    }
};

} // namespace

} // namespace orvane

extern "C" Q_DECL_EXPORT void *orvane_mp3_backend()
{
    // Never destroyed: users held to the end of the process (the quiz's mixer) still call it
    // from their own destructors at exit.
    static orvane::Mp3Backend *const backend = new orvane::LameBackend;
    return backend;
}
