/*
 * Shares one audio device between several users by counting them: the first acquire() opens it and
 * the last release() closes it. The count, not the device pointer, decides whether a call reaches
 * the device, because the pointer stays set after closing. The volume and the last error are kept
 * here, so both can be asked for while nothing is open.
 */
#include "media/core/audio_mixer.h"

#include "common/console.h"

#include <QFile>

#include "media/core/audio_device.h"

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

// Rounds to the nearest device step: 0.5 gives 64, and 0.3 gives 38.4, so 38.
int mixer_volume(double volume)
{
    return int(std::lround(volume * AudioDevice::max_volume));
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
    QString error;
    device = load_module<AudioDevice>(audio_module, &error);
    if (!device) {
        error = QStringLiteral("the audio library could not be loaded: ") + error;
        console_line(QStringLiteral("Failed to initialize mixer: ") + error);
        last_error = error;
        return false;
    }
    // SDL's audio starts once for both attempts: on a machine without a device each stop of it
    // waits up to a tenth of a second for SDL's device watcher to end.
    const bool audio = device->start_audio(error);
    if (audio && device->open_mixer(44100, 512, false, error))
        return true;
    console_line(QStringLiteral("Error initializing mixer: ") + error);
    // The library's own defaults, letting the device pick what it can do.
    if (audio && device->open_mixer(0, 4096, true, error))
        return true;
    // When the audio did not start, both opens were skipped too, there is nothing to stop, and the
    // two console lines carry the same error.
    if (audio)
        device->stop_audio();
    console_line(QStringLiteral("Failed to initialize mixer: ") + error);
    last_error = error;
    return false;
}

void AudioMixer::close_device()
{
    device->close();
}

bool AudioMixer::acquire()
{
    if (users == 0) {
        if (!open_device())
            return false;
        // A volume set while the device was closed was only stored, so it is applied here, before
        // a track can start.
        device->set_volume(mixer_volume(music_volume));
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
    // A surplus release is ignored; a negative count would let the next acquire() succeed without
    // opening the device.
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
    if (const QString error = device->play_file(path); !error.isEmpty())
        return error;
    // Raised only on success, so a failed start does not make another user believe its track was
    // replaced.
    ++started;
    return {};
}

void AudioMixer::pause()
{
    if (users > 0)
        device->pause();
}

void AudioMixer::resume()
{
    if (users > 0)
        device->resume();
}

void AudioMixer::halt()
{
    if (users > 0)
        device->halt();
}

void AudioMixer::set_volume(double volume)
{
    music_volume = std::clamp(volume, 0.0, 1.0);
    if (users > 0)
        device->set_volume(mixer_volume(music_volume));
}

int AudioMixer::volume() const
{
    if (users > 0)
        return device->volume();
    return mixer_volume(music_volume);
}

bool AudioMixer::is_playing() const
{
    return users > 0 && device->is_playing();
}

} // namespace orvane
