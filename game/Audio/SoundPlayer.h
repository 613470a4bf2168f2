#pragma once
// Plays a random clip of its own list on its own source, at a slightly varied pitch.
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

class SoundPlayer : public engine::Component {
public:
    void SetClips(std::vector<engine::AudioClipPtr> clips) { _clips = std::move(clips); }
    const std::vector<engine::AudioClipPtr>& Clips() const { return _clips; }
    void SetAudioSource(engine::AudioSource* source) { _audioSource = source; }
    engine::AudioSource* AudioSource() const { return _audioSource.Get(); }

    void PlayRandomSound();

private:
    std::vector<engine::AudioClipPtr> _clips;
    engine::Handle<engine::AudioSource> _audioSource;
};
