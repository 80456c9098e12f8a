#pragma once

#include "common/modules/module_loader.h"

#include <QString>

namespace orvane {

// The narrow interface between the audio mixer and SDL2_mixer's module, which brings SDL2,
// FluidSynth, JACK and the decoders: only a window that plays sound loads it.
class AudioDevice
{
public:
    static constexpr int max_volume = 128;

    // SDL's audio subsystem; `error` says why it did not start.
    virtual bool start_audio(QString &error) = 0;
    virtual void stop_audio() = 0;
    // Opens the mixer; a frequency of 0 is the library's default, `any_change` lets the device
    // pick what it can do.
    virtual bool open_mixer(int frequency, int chunk_size, bool any_change, QString &error) = 0;
    // Stops and frees the track, closes the mixer and SDL's audio.
    virtual void close() = 0;

    // Loads the file as the music track and plays it once, replacing the track in the stream.
    // Returns an empty string on success, otherwise the error text (the stream left as it was).
    virtual QString play_file(const QString &path) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void halt() = 0;
    virtual void set_volume(int volume) = 0; // 0 to max_volume
    virtual int volume() const = 0;
    virtual bool is_playing() const = 0;

protected:
    ~AudioDevice() = default;
};

inline constexpr ModuleSpec audio_module{"orvane_audio_sdl", "orvane_audio_device", "audio"};

} // namespace orvane
