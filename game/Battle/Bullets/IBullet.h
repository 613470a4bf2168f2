#pragma once
// A fired projectile, as its pool and its victims see it.
#include <glm/vec3.hpp>

#include <memory>

#include "Battle/Weapons/BulletExplosionForce.h"
#include "Item/ItemType.h"

class BulletFactory;

class IBullet {
public:
    virtual ~IBullet() = default;
    virtual void Initialize(BulletFactory* factory, ItemType type) = 0;
    virtual void SelfDestroy() = 0;
    virtual glm::vec3 Position() const = 0;
    // Unit forward vector.
    virtual glm::vec3 Direction() const = 0;
    virtual bool IsExplosion() const = 0;
    virtual std::shared_ptr<BulletExplosionForce> ExplosionForce() const = 0;
    // The player weapon kind that fired it; Head (no weapon) for enemy weapons.
    virtual ItemType PlayerWeaponType() const = 0;
};
