/*
 * Maps the clip's event names to sounds and plays them through one shared audio source, so each
 * sound replaces the clip set by the one before. A missing clip or source is logged and the
 * opening carries on silently.
 */
#include "Lobby/Chest/LootBoxSound.h"

#include "engine/anim/AnimatorRuntime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void LootBoxSound::PlaySound(const engine::AudioClipPtr& clip) {
    if (!clip) {
        engine::Log::Warning("Attempted to play a sound, but the clip is null");
        return;
    }
    engine::AudioSource* source = _audioSource.Get();
    if (!source) {
        engine::Log::Error("LootBoxSound.PlaySound: the audio source is missing.");
        return;
    }
    source->SetClip(clip);
    // The source is shared, so a pitch left on it by other code would otherwise carry over.
    source->SetPitch(1.0f);
    source->Play();
}

void LootBoxSound::OnAnimationEvent(const engine::AnimationEvent& event) {
    if (event.name == "PlayStartSound")
        PlayStartSound();
    else if (event.name == "PlayHitSound")
        PlayHitSound();
    else if (event.name == "PlayOpenedSound")
        PlayOpenedSound();
}
