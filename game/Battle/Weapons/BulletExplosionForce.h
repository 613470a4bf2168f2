#pragma once
// The push a killed character's ragdoll gets from the projectile that killed it. Shared by pointer
// between a weapon model's entry and the bullets that carry it.
class BulletExplosionForce {
public:
    BulletExplosionForce() = default;
    BulletExplosionForce(float minForce_, float maxForce_, float radius_, float upwardsMultiplier_)
        : minForce(minForce_), maxForce(maxForce_), radius(radius_), upwardsMultiplier(upwardsMultiplier_) {}

    float minForce = 0.0f;
    float maxForce = 0.0f;
    float radius = 0.0f;
    float upwardsMultiplier = 0.0f;
};
