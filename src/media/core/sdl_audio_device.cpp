// SDL2_mixer behind the audio mixer: a module of its own, so that only a program that plays
// sound loads SDL and what SDL_mixer brings.

#include "media/core/audio_device.h"

#include <QFile>

#include <SDL.h>
#include <SDL_mixer.h>

namespace orvane {

namespace {

QString sdl_error()
{
    return QString::fromUtf8(SDL_GetError());
}

class SdlAudioDevice final : public AudioDevice
{
public:
    bool start_audio(QString &error) override
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
            return true;
        error = sdl_error();
        return false;
    }

    void stop_audio() override { SDL_QuitSubSystem(SDL_INIT_AUDIO); }

    bool open_mixer(int frequency, int chunk_size, bool any_change, QString &error) override
    {
        if (Mix_OpenAudioDevice(frequency == 0 ? MIX_DEFAULT_FREQUENCY : frequency,
                                MIX_DEFAULT_FORMAT, MIX_DEFAULT_CHANNELS, chunk_size, nullptr,
                                any_change ? SDL_AUDIO_ALLOW_ANY_CHANGE : 0) == 0)
            return true;
        error = sdl_error();
        return false;
    }

    void close() override
    {
        Mix_HaltMusic();
        if (music) {
            Mix_FreeMusic(music);
            music = nullptr;
        }
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    QString play_file(const QString &path) override
    {
        Mix_Music *loaded = Mix_LoadMUS(QFile::encodeName(path).constData());
        if (!loaded)
            return sdl_error();
        // Playing a track stops the one in the stream first.
        if (Mix_PlayMusic(loaded, 1) != 0) {
            const QString error = sdl_error();
            Mix_FreeMusic(loaded);
            return error;
        }
        if (music)
            Mix_FreeMusic(music);
        music = loaded;
        return {};
    }

    void pause() override { Mix_PauseMusic(); }
    void resume() override { Mix_ResumeMusic(); }
    void halt() override { Mix_HaltMusic(); }
    void set_volume(int volume) override { Mix_VolumeMusic(volume); }
    int volume() const override { return Mix_VolumeMusic(-1); }
    bool is_playing() const override { return Mix_PlayingMusic() != 0; }

private:
    Mix_Music *music = nullptr;
};

static_assert(AudioDevice::max_volume == MIX_MAX_VOLUME);

} // namespace

} // namespace orvane

extern "C" Q_DECL_EXPORT void *orvane_audio_device()
{
    // Never destroyed: users held to the end of the process (the quiz's mixer) still call it
    // from their own destructors at exit.
    static orvane::AudioDevice *const device = new orvane::SdlAudioDevice;
    return device;
}
