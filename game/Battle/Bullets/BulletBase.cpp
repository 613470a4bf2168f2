/*
 * Holds what the projectile kinds share: joining a pool, going back to it, and working out a hit
 * from the owner's attributes. SetOwnerParameters must come before the hit, since RollHit reads
 * the critical chance and life steal stored there.
 */
#include "Battle/Bullets/BulletBase.h"

#include "Battle/Bullets/BulletFactory.h"
#include "Battle/Bullets/IDamageable.h"
#include "Battle/Helpers/CritChanceCalculator.h"
#include "Battle/Helpers/VampirismCalculator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

void BulletBase::Initialize(BulletFactory* factory, ItemType type) {
    bulletFactory = factory;
    playerWeaponType = type;
    gameObject().SetActive(false);
}

void BulletBase::SelfDestroy() {
    if (!IsDestroyed() && !gameObject().IsDestroyed()) GetScene().Destroy(&gameObject());
}

glm::vec3 BulletBase::Position() const { return transform().Position(); }
glm::vec3 BulletBase::Direction() const { return transform().Forward(); }

void BulletBase::SetOwnerParameters(IDamageable* iDamageable, const AdditionalAttributes& attributes) {
    ownerIDamageable = iDamageable;
    ownerAttributes = attributes;
}

// Hidden before it is queued; if the factory is already gone, it just stays inactive.
void BulletBase::ReturnToFactory() {
    gameObject().SetActive(false);
    if (BulletFactory* factory = bulletFactory.Get()) factory->ReturnBulletToPool(this);
}

void BulletBase::Vampirism(int currentDamage) {
    int heal = 0;
    VampirismCalculator::ApplyVampirism(currentDamage, ownerAttributes.Vampirism, heal);
    if (heal <= 0) return;
    // A shooter without health (or one already gone) has nothing to heal.
    if (IDamageable* owner = ownerIDamageable.Get()) owner->Heal(heal);
}

// damageOut starts as the base damage, the value before any critical. Life steal comes after the
// roll and works from its result, so the order of the two calls matters.
void BulletBase::RollHit(int& damageOut, bool& critical) {
    damageOut = baseDamage;
    critical = false;
    CritChanceCalculator::ApplyCritDamage(baseDamage, damageOut, ownerAttributes.CritChance, critical);
    Vampirism(damageOut);
}

void BulletBase::ApplyHit(IDamageable& target) {
    int d = 0;
    bool critical = false;
    RollHit(d, critical);
    target.TakeDamage(d, critical, this);
}
