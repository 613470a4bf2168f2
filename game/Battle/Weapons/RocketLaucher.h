#pragma once
// Fires a rocket along an arc to the target (or to a point near it), blasting on landing.
#include "Battle/Weapons/Weapon.h"
#include "engine/core/AnimationCurve.h"

namespace engine {
class ParticleSystem;
}
class SoundPlayer;

class RocketLaucher : public Weapon {
public:
    engine::ParticleSystem* _muzzleFlash = nullptr;
    engine::AnimationCurve _animationCurve;
    SoundPlayer* _shotSoundPlayer = nullptr;
    float _explosionRadius = 2.0f;
    float _flightTime = 2.0f;
    bool _useRandomBulletSpread = false;

    void SpawnBullet(const glm::vec3& targetPoint) override;
};
