#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace orvane {

// Speaks text into mono 16-bit samples with the eSpeak NG library, without an audio device.
// The library keeps global state: use one renderer at a time, from one thread.
class SpeechRenderer
{
public:
    // Throws std::runtime_error when the synthesiser or its English voice cannot be loaded.
    SpeechRenderer();
    ~SpeechRenderer();
    SpeechRenderer(const SpeechRenderer &) = delete;
    SpeechRenderer &operator=(const SpeechRenderer &) = delete;

    int sample_rate() const { return rate; }
    // Throws std::runtime_error when the synthesiser fails on the text.
    std::vector<int16_t> speak(const QString &text);

private:
    int rate = 0;
};

} // namespace orvane
