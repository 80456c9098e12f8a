#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace orvane {

// One of the quiz's sound effects: the file name the quiz plays it under and its mono samples.
struct SoundEffect
{
    QString file_name;
    std::vector<int16_t> samples;
};

inline constexpr int SOUND_EFFECT_RATE = 22050;

// The four effects (right answer, wrong answer, time-out buzzer, closing fanfare), synthesised
// from tones so the program needs no recordings: each a second or two long, peaks below full
// scale, silence at both ends.
std::vector<SoundEffect> quiz_sound_effects();

} // namespace orvane
