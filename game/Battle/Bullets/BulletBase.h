#pragma once
// The projectile base: the pool it returns to, the shooter it heals, and the hit rule that every
// projectile kind shares (critical roll, then life steal, then the damage).
#include <memory>

#include "Battle/Bullets/BulletFactory.h"
#include "Battle/Bullets/IBullet.h"
#include "Item/AdditionalAttributes.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class IDamageable;

class BulletBase : public engine::Component, public IBullet {
public:
    // IBullet.
    void Initialize(BulletFactory* factory, ItemType type) override;
    void SelfDestroy() override;
    glm::vec3 Position() const override;
    glm::vec3 Direction() const override;
    bool IsExplosion() const override { return isExplosion; }
    std::shared_ptr<BulletExplosionForce> ExplosionForce() const override { return bulletExplosionForce; }
    ItemType PlayerWeaponType() const override { return playerWeaponType; }

    // Weapons call it before each launch.
    virtual void SetOwnerParameters(IDamageable* iDamageable, const AdditionalAttributes& attributes);
    virtual void ReturnToFactory();
    virtual void Vampirism(int currentDamage);

    int BaseDamage() const { return baseDamage; }
    BulletFactory* Factory() const { return bulletFactory.Get(); }

protected:
    // Steps 1 to 3 of the hit rule: the critical roll (only with a chance above 0) and the life steal.
    void RollHit(int& damageOut, bool& critical);
    // The whole rule on one target.
    void ApplyHit(IDamageable& target);

    engine::Handle<BulletFactory> bulletFactory;
    std::shared_ptr<BulletExplosionForce> bulletExplosionForce;
    int baseDamage = 0;
    bool isExplosion = false;
    engine::Handle<IDamageable> ownerIDamageable;
    AdditionalAttributes ownerAttributes;
    ItemType playerWeaponType = ItemType::Head;
};
