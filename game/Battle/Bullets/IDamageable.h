#pragma once
// Anything a projectile can hurt. It is found as a component on the object of a collider: the
// shooter's collider at weapon set-up and the colliders a projectile meets.
#include <glm/vec3.hpp>

class IBullet;

class IDamageable {
public:
    virtual ~IDamageable() = default;
    // The object's own position (its pivot).
    virtual glm::vec3 Position() const = 0;
    // Raises the health by value, clamped to the maximum.
    virtual void Heal(int value) = 0;
    // Lowers the health by value (defence plays no part); at 0 the implementer raises its death
    // with the bullet, which is still at the hit point.
    virtual void TakeDamage(int value, bool critical, IBullet* iBullet) = 0;
};
