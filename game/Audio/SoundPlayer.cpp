/*
 * Plays one clip picked at random from the list, replacing whatever the source held.
 */
#include "Audio/SoundPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

void SoundPlayer::PlayRandomSound() {
    // An empty list is a silent no-op; a missing source is logged.
    if (_clips.empty()) return;
    engine::AudioSource* source = _audioSource.Get();
    if (!source) {
        engine::Log::Error("SoundPlayer.PlayRandomSound: no audio source on \"{0}\".", gameObject().Path());
        return;
    }
    source->SetClip(_clips[size_t(engine::Random::Range(0, int(_clips.size())))]);
    source->SetPitch(engine::Random::Range(0.95f, 1.05f));
    source->Play();
}
