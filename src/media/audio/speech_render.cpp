#include "media/audio/speech_render.h"

#include <espeak-ng/speak_lib.h>

#include <stdexcept>
#include <string>

namespace orvane {

namespace {

// eSpeak hands the samples to a callback; the renderer points it at the buffer it fills.
std::vector<int16_t> *target = nullptr;

int collect(short *wav, int count, espeak_EVENT *)
{
    if (wav && target)
        target->insert(target->end(), wav, wav + count);
    return 0;
}

// The library is started once per process and never terminated: espeak_Terminate can wait
// forever on the library's own helper thread.
int start_library()
{
    static const int sample_rate =
        espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    return sample_rate;
}

} // namespace

SpeechRenderer::SpeechRenderer()
{
    rate = start_library();
    if (rate <= 0)
        throw std::runtime_error("the speech synthesiser could not start");
    espeak_SetSynthCallback(collect);
    if (espeak_SetVoiceByName("en-us") != EE_OK && espeak_SetVoiceByName("en") != EE_OK)
        throw std::runtime_error("the speech synthesiser has no English voice");
    // A little slower than the default 175 words a minute: scripture read aloud, not a prompt.
    espeak_SetParameter(espeakRATE, 160, 0);
}

SpeechRenderer::~SpeechRenderer() = default;

std::vector<int16_t> SpeechRenderer::speak(const QString &text)
{
    std::vector<int16_t> samples;
    target = &samples;
    const QByteArray utf8 = text.toUtf8();
    const espeak_ERROR result = espeak_Synth(utf8.constData(), std::size_t(utf8.size()) + 1, 0,
                                             POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    espeak_Synchronize();
    target = nullptr;
    if (result != EE_OK)
        throw std::runtime_error("the speech synthesiser failed (" + std::to_string(int(result)) +
                                 ")");
    return samples;
}

} // namespace orvane
