#pragma once

#include <QString>

namespace orvane {

class AudioDevice;

// The one audio mixer of the process, over SDL2_mixer, whose module the first user opens. Every
// user (each MP3 player window, the quiz) acquires it and releases it when done; the device opens with the first user and closes
// only when the last one lets go, so closing one player never silences another player or the
// quiz. There is one music stream, shared by all users: a track started by one replaces what
// another was playing. Interface thread only; SDL_mixer plays in its own audio thread.
class AudioMixer
{
public:
    static AudioMixer &instance();

    // Opens the device for the first user. A failed first attempt writes "Error initializing
    // mixer: {error}" to the console and is retried once with the start-up parameters back at
    // their defaults; a second failure writes "Failed to initialize mixer: {error}". Returns true
    // when the caller holds a reference, which it must give back with release(); false leaves the
    // count unchanged and error() says why.
    bool acquire();
    void release();

    bool is_open() const { return users > 0; }
    int user_count() const { return users; }
    QString error() const { return last_error; }
    // The one line a window that plays sound shows when acquire() failed: sound is off, and why.
    QString sound_off_line() const;

    // Loads `path` as the music track and plays it once from the start, replacing the track in
    // the stream. Returns an empty string on success, otherwise the error text (and the stream
    // is left as it was).
    QString play_file(const QString &path);
    void pause();
    void resume();
    void halt();
    // 0.0 to 1.0; it stays in force for later tracks.
    void set_volume(double volume);
    // The mixer's music volume, 0 to 128.
    int volume() const;
    // True while a track is in the stream; a paused track counts as playing.
    bool is_playing() const;
    // Counts the tracks started; a user compares it with the number its own play_file() left
    // to know whether the stream still holds its track.
    quint64 tracks_started() const { return started; }

    // Users that hold the mixer to the end of the process (the quiz) never release it.
    ~AudioMixer();
    AudioMixer(const AudioMixer &) = delete;
    AudioMixer &operator=(const AudioMixer &) = delete;

private:
    AudioMixer() = default;
    bool open_device();
    void close_device();

    int users = 0;
    double music_volume = 1.0;
    AudioDevice *device = nullptr; // set while users > 0, and kept
    quint64 started = 0;
    QString last_error;
};

inline AudioMixer &audio_mixer()
{
    return AudioMixer::instance();
}

} // namespace orvane
