#pragma once
// The loot box's three sounds, played by the opening clip's animation events.
#include "engine/anim/IAnimationEventReceiver.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

class LootBoxSound : public engine::Component, public engine::IAnimationEventReceiver {
public:
    // Scene data.
    engine::AudioClipPtr _clipsStart, _clipHit, _clipOpened;
    engine::Handle<engine::AudioSource> _audioSource;

    void PlayStartSound() { PlaySound(_clipsStart); }
    void PlayHitSound() { PlaySound(_clipHit); }
    void PlayOpenedSound() { PlaySound(_clipOpened); }

    void OnAnimationEvent(const engine::AnimationEvent& event) override;

private:
    void PlaySound(const engine::AudioClipPtr& clip);
};
