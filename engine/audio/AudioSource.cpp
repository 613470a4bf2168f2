/*
 * Plays one clip at a time through the shared mixer. The setters store into _settings and Apply
 * passes them to the current voice, if there is one; otherwise they wait for the next Play, which
 * starts a fresh voice and keeps its handle.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void AudioSource::SetClip(AudioClipPtr clip) {
    if (clip == _clip) return;
    Stop();
    _clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    // std::clamp would let NaN through, so it is caught first.
    _settings.volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    Apply();
}

void AudioSource::SetPitch(float pitch) {
    _settings.pitch = std::isnan(pitch) ? 1.0f : std::clamp(pitch, 0.0f, VoiceMixer::MaxPitch);
    Apply();
}

void AudioSource::SetLoop(bool loop) {
    _settings.loop = loop;
    Apply();
}

void AudioSource::SetOutputAudioMixerGroup(std::shared_ptr<const AudioMixerGroup> group) {
    _settings.group = std::move(group);
    Apply();
}

void AudioSource::Apply() {
    if (_voice) Audio::Voices().Change(_voice, _settings);
}

void AudioSource::Play() {
    if (IsDestroyed() || !IsActiveAndEnabled()) {
        Log::Warning("AudioSource.Play: the source on \"{0}\" is not active and enabled.", gameObject().Path());
        return;
    }
    if (!_clip) {
        Log::Warning("AudioSource.Play: the source on \"{0}\" has no clip.", gameObject().Path());
        return;
    }
    VoiceMixer& voices = Audio::Voices();
    // Reached only after the checks above, so a refused Play leaves the earlier voice alone.
    voices.Stop(_voice);
    _settings.clip = _clip;
    _voice = voices.Start(_settings);
    // The settings hold the clip only for Start, so a later Apply passes them without one.
    _settings.clip.reset();
}

void AudioSource::Stop() {
    if (!_voice) return;
    Audio::Voices().Stop(_voice);
    _voice = {};
}

// Nothing here clears the handle when a voice ends by itself, so the mixer has the final say.
bool AudioSource::IsPlaying() const { return _voice && Audio::Voices().IsPlaying(_voice); }

double AudioSource::PlaybackTime() const { return _voice ? Audio::Voices().Position(_voice) : 0.0; }

}  // namespace engine
