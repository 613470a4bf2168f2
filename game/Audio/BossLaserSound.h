#pragma once
// The laser's two sounds on one source: the aim and the shot. A new sound cuts the previous one off.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class BossLaserSound : public engine::Component {
public:
    engine::AudioClipPtr _clipAim;
    engine::AudioClipPtr _clipShot;
    engine::Handle<engine::AudioSource> _audioSource;

    void PlayAimSound();
    void PlayShotSound();

private:
    void PlaySound(const engine::AudioClipPtr& clip);
};
