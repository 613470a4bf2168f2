#pragma once
// A laser: the beam and the aim sound as the attack starts, then at the hit an instant beam of
// the weapon's range that hurts everything in it, with the ray and the shot sound.
#include "Battle/Weapons/Weapon.h"

namespace engine {
class ParticleSystem;
}
class BossLaserSound;

class Lasergun : public Weapon {
public:
    float _widthLaser = 1.0f;
    engine::ParticleSystem* _beamParticle = nullptr;
    engine::ParticleSystem* _rayParticle = nullptr;
    BossLaserSound* _laserSound = nullptr;

    void AttackRegistrationStarted() override;
    void AttackHitDelay(const glm::vec3& targetPoint) override;
    void SpawnBullet(const glm::vec3& targetPoint) override;
    void CancelAttack() override;
};
