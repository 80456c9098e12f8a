#include "media/audio/sound_effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvane {

namespace {

constexpr double rate = SOUND_EFFECT_RATE;

// Mixes into a float buffer; converted to 16 bits at the end with one gain for the whole effect.
struct Score
{
    std::vector<double> mix;

    void ensure(std::size_t n)
    {
        if (mix.size() < n)
            mix.resize(n, 0.0);
    }

    // A note of `seconds` from `start`: harmonics with amplitudes `partials`, a short attack and
    // an exponential decay (`decay` per second), an optional vibrato.
    void note(double start,
              double seconds,
              double frequency,
              std::initializer_list<double> partials,
              double decay,
              double vibrato = 0.0)
    {
        const auto first = std::size_t(start * rate);
        const auto count = std::size_t(seconds * rate);
        ensure(first + count);
        const double attack = 0.01 * rate;
        const double release = 0.03 * rate;
        double phase = 0.0;
        for (std::size_t i = 0; i < count; ++i) {
            const double t = double(i) / rate;
            const double f = frequency * (1.0 + vibrato * std::sin(2 * std::numbers::pi * 5.5 * t));
            phase += 2 * std::numbers::pi * f / rate;
            double value = 0.0;
            int n = 1;
            for (double amplitude : partials)
                value += amplitude * std::sin(phase * n++);
            double envelope = std::exp(-decay * t);
            envelope *= std::min(1.0, double(i) / attack);
            envelope *= std::min(1.0, double(count - i) / release);
            mix[first + i] += value * envelope;
        }
    }

    std::vector<int16_t> render(double tail_seconds = 0.15)
    {
        ensure(mix.size() + std::size_t(tail_seconds * rate));
        double peak = 1e-9;
        for (double v : mix)
            peak = std::max(peak, std::abs(v));
        const double gain = 0.7 * 32767.0 / peak;
        std::vector<int16_t> out(mix.size());
        std::transform(mix.begin(), mix.end(), out.begin(),
                       [gain](double v) { return int16_t(std::lround(v * gain)); });
        return out;
    }
};

double midi(int note)
{
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

std::vector<int16_t> correct_chime()
{
    Score s;
    s.note(0.00, 0.45, midi(76), {1.0, 0.3, 0.1}, 6.0); // E5
    s.note(0.12, 0.70, midi(81), {1.0, 0.3, 0.1}, 4.5); // A5
    s.note(0.12, 0.70, midi(88), {0.4}, 5.0);           // E6 above it, a bell's shimmer
    return s.render();
}

std::vector<int16_t> error_notice()
{
    Score s;
    const std::initializer_list<double> hollow = {1.0, 0.0, 0.33, 0.0, 0.2};
    s.note(0.00, 0.22, midi(57), hollow, 3.0); // A3
    s.note(0.25, 0.40, midi(53), hollow, 3.0); // F3
    return s.render();
}

std::vector<int16_t> time_out_buzzer()
{
    Score s;
    // Two close low pitches beat against each other: the rasp of a game-show buzzer.
    const std::initializer_list<double> saw = {1.0, 0.5, 0.33, 0.25, 0.2, 0.16, 0.14, 0.12};
    s.note(0.0, 0.9, 98.0, saw, 0.4);
    s.note(0.0, 0.9, 104.0, saw, 0.4);
    return s.render();
}

std::vector<int16_t> fanfare()
{
    Score s;
    // Brass: strong upper partials and a little vibrato on the held note.
    const std::initializer_list<double> brass = {1.0, 0.8, 0.6, 0.45, 0.3, 0.2};
    const double beat = 0.14;
    s.note(0 * beat, beat * 0.9, midi(72), brass, 1.0); // C5 C5 C5
    s.note(1 * beat, beat * 0.9, midi(72), brass, 1.0);
    s.note(2 * beat, beat * 0.9, midi(72), brass, 1.0);
    s.note(3 * beat, beat * 2.8, midi(79), brass, 1.0);        // G5
    s.note(6 * beat, beat * 1.9, midi(76), brass, 1.0);        // E5
    s.note(8 * beat, beat * 8.0, midi(84), brass, 0.8, 0.006); // C6, held
    s.note(8 * beat, beat * 8.0, midi(76), brass, 0.8, 0.006); // with E5 and G5 under it
    s.note(8 * beat, beat * 8.0, midi(79), brass, 0.8, 0.006);
    return s.render();
}

} // namespace

std::vector<SoundEffect> quiz_sound_effects()
{
    return {
        {QStringLiteral("interface-124464_pixabay_kelvor.mp3"), correct_chime()},
        {QStringLiteral("pixabay_system-error-notice-132470.mp3"), error_notice()},
        {QStringLiteral("pixabay_wrong-buzzer-6268.mp3"), time_out_buzzer()},
        {QStringLiteral("pixabay_success-fanfare-trumpets-6185.mp3"), fanfare()},
    };
}

} // namespace orvane
