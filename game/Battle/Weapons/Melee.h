#pragma once
// A strike: OnShoot and the swing sound as the attack starts, then at the hit an unseen blast of
// attackSphereRange at the target, if the holder still wants to hit.
#include "Battle/Weapons/Weapon.h"

class SoundPlayer;

class Melee : public Weapon {
public:
    float attackSphereRange = 1.0f;
    SoundPlayer* _shotSoundPlayer = nullptr;

    void AttackRegistrationStarted() override;
    void AttackHitDelay(const glm::vec3& targetPoint) override;
    void SpawnBullet(const glm::vec3& targetPoint) override;
};
