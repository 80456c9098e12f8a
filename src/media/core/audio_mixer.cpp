#include "media/core/audio_mixer.h"

#include "common/console.h"

#include <QFile>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

QString sdl_error()
{
    return QString::fromUtf8(SDL_GetError());
}

bool open_mixer(int frequency, int chunk_size, int allowed_changes, QString &error)
{
    if (Mix_OpenAudioDevice(frequency, MIX_DEFAULT_FORMAT, MIX_DEFAULT_CHANNELS, chunk_size,
                            nullptr, allowed_changes) == 0)
        return true;
    error = sdl_error();
    return false;
}

} // namespace

AudioMixer &AudioMixer::instance()
{
    static AudioMixer mixer;
    return mixer;
}

AudioMixer::~AudioMixer()
{
    if (users > 0)
        close_device();
}

bool AudioMixer::open_device()
{
    // SDL's audio starts once for both attempts: on a machine without a device each stop of it
    // waits up to a tenth of a second for SDL's device watcher to end.
    QString error;
    const bool audio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!audio)
        error = sdl_error();
    if (audio && open_mixer(44100, 512, 0, error))
        return true;
    console_line(QStringLiteral("Error initializing mixer: ") + error);
    // The library's own defaults, letting the device pick what it can do.
    if (audio && open_mixer(MIX_DEFAULT_FREQUENCY, 4096, SDL_AUDIO_ALLOW_ANY_CHANGE, error))
        return true;
    if (audio)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    console_line(QStringLiteral("Failed to initialize mixer: ") + error);
    last_error = error;
    return false;
}

void AudioMixer::close_device()
{
    Mix_HaltMusic();
    if (music) {
        Mix_FreeMusic(music);
        music = nullptr;
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioMixer::acquire()
{
    if (users == 0) {
        if (!open_device())
            return false;
        Mix_VolumeMusic(int(std::lround(music_volume * MIX_MAX_VOLUME)));
    }
    ++users;
    last_error.clear();
    return true;
}

QString AudioMixer::sound_off_line() const
{
    return QStringLiteral("Sound is off: the sound device could not be opened (%1).")
        .arg(last_error.isEmpty() ? QStringLiteral("no reason given") : last_error);
}

void AudioMixer::release()
{
    if (users == 0)
        return;
    if (--users == 0)
        close_device();
}

QString AudioMixer::play_file(const QString &path)
{
    if (users == 0)
        return last_error.isEmpty() ? QStringLiteral("Audio device not open") : last_error;
    if (!QFile::exists(path))
        return QStringLiteral("No such file: ") + path;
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
    ++started;
    return {};
}

void AudioMixer::pause()
{
    if (users > 0)
        Mix_PauseMusic();
}

void AudioMixer::resume()
{
    if (users > 0)
        Mix_ResumeMusic();
}

void AudioMixer::halt()
{
    if (users > 0)
        Mix_HaltMusic();
}

void AudioMixer::set_volume(double volume)
{
    music_volume = std::clamp(volume, 0.0, 1.0);
    if (users > 0)
        Mix_VolumeMusic(int(std::lround(music_volume * MIX_MAX_VOLUME)));
}

int AudioMixer::volume() const
{
    if (users > 0)
        return Mix_VolumeMusic(-1);
    return int(std::lround(music_volume * MIX_MAX_VOLUME));
}

bool AudioMixer::is_playing() const
{
    return users > 0 && Mix_PlayingMusic() != 0;
}

} // namespace orvane
