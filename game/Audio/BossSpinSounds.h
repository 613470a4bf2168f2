/*
 * Steps one source through the clips of a spin; the caller decides when each stage begins, as
 * nothing here moves on by itself. The middle clip repeats until another stage or StopAllSounds
 * replaces it.
 */
#pragma once
// The melee boss's spin: start, loop and end clips on one source.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Component.h"

class BossSpinSounds : public engine::Component {
public:
    engine::AudioClipPtr startSpinSound;
    engine::AudioClipPtr spinningSound;
    engine::AudioClipPtr endSpinSound;
    engine::Handle<engine::AudioSource> audioSource;

    void PlayStartSpinSound() { Play(startSpinSound, false); }
    void PlaySpinningSound() { Play(spinningSound, true); }
    void PlayEndSpinSound() { Play(endSpinSound, false); }
    void StopAllSounds() {
        if (engine::AudioSource* s = audioSource.Get()) s->Stop();
    }

private:
    void Play(const engine::AudioClipPtr& clip, bool loop) {
        engine::AudioSource* s = audioSource.Get();
        if (!s) return;
        // Set on every call, or the end clip would inherit the loop flag.
        s->SetLoop(loop);
        s->SetClip(clip);
        // A missing clip is still assigned but not started.
        if (clip) s->Play();
    }
};
