/*
 * Plays either clip through one shared routine, which logs and gives up when the clip or the
 * source is missing.
 */
#include "Audio/BossLaserSound.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

void BossLaserSound::PlayAimSound() { PlaySound(_clipAim); }

void BossLaserSound::PlayShotSound() { PlaySound(_clipShot); }

void BossLaserSound::PlaySound(const engine::AudioClipPtr& clip) {
    if (!clip) {
        engine::Log::Warning("Attempted to play a sound, but the clip is null ({0})", gameObject().Path());
        return;
    }
    engine::AudioSource* source = _audioSource.Get();
    if (!source) {
        engine::Log::Error("BossLaserSound.PlaySound: no audio source on \"{0}\".", gameObject().Path());
        return;
    }
    source->SetClip(clip);
    // Drawn anew for each play, within 5 percent of normal, so repeated shots do not sound
    // identical.
    source->SetPitch(engine::Random::Range(0.95f, 1.05f));
    source->Play();
}
