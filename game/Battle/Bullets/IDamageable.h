#pragma once
// Anything a projectile can hurt: found as a component on the object of the collider it meets.
#include <glm/vec3.hpp>

class IBullet;

class IDamageable {
public:
    virtual ~IDamageable() = default;
    virtual glm::vec3 Position() const = 0;
    virtual void Heal(int value) = 0;
    virtual void TakeDamage(int value, bool critical, IBullet* iBullet) = 0;
};
