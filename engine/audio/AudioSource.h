#pragma once
// A component that plays one clip at a time, with its own volume, pitch and looping, through a
// mixer group. Disabling or destroying it stops the sound.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    const AudioClipPtr& Clip() const { return _clip; }
    // A new clip stops the one playing.
    void SetClip(AudioClipPtr clip);

    float Volume() const { return _settings.volume; }
    void SetVolume(float volume);  // clamped to [0, 1]
    float Pitch() const { return _settings.pitch; }
    void SetPitch(float pitch);  // clamped to [0, 3]
    bool Loop() const { return _settings.loop; }
    void SetLoop(bool loop);
    const std::shared_ptr<const AudioMixerGroup>& OutputAudioMixerGroup() const { return _settings.group; }
    void SetOutputAudioMixerGroup(std::shared_ptr<const AudioMixerGroup> group);

    // Plays the clip from its start, restarting it if it plays already. A source that is not
    // active and enabled, or has no clip, logs a warning and stays silent.
    void Play();
    void Stop();
    bool IsPlaying() const;
    // Seconds into the clip while playing, else 0.
    double PlaybackTime() const;

    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    void Apply();

    AudioClipPtr _clip;
    VoiceSettings _settings;
    VoiceId _voice;
};

}  // namespace engine
