/*
 * Resolves a melee strike inside a single Activate call: a sphere query gathers colliders on the
 * mask prepared by Initialize, the hit is rolled, damage is dealt and the bullet goes back to its
 * factory.
 */
#include "Battle/Bullets/BulletMelee.h"
#include "Battle/Bullets/BulletFactory.h"

#include <algorithm>

#include "Battle/Bullets/AreaBulletMask.h"
#include "Battle/Bullets/IDamageable.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace {
constexpr int MaxCollidersBuffer = 32;
}

void BulletMelee::Initialize(BulletFactory* factory, ItemType type) {
    BulletBase::Initialize(factory, type);
    isExplosion = true;
    iDamageableLayerMask = AreaBulletMask::ForLayer(gameObject(), iDamageableLayerMask);
}

void BulletMelee::Activate(const glm::vec3& targetPosition, int damage, float radius,
                           const WeaponData::RarityCharacteristics& characteristics) {
    baseDamage = damage;
    bulletExplosionForce = characteristics.bulletExplosionForce;
    _radius = radius;
    transform().SetPosition(targetPosition);
    engine::Collider* found[MaxCollidersBuffer];
    // The clamp keeps the query within the stack array: a _maxEnemyColliders of 50 becomes 32, and
    // a negative one becomes 0, so nothing is hit.
    const int n = engine::Physics::OverlapSphereNonAlloc(targetPosition, _radius, found,
                                                         std::clamp(_maxEnemyColliders, 0, MaxCollidersBuffer),
                                                         uint32_t(iDamageableLayerMask));
    int d = 0;
    bool critical = false;
    // Rolled once before the loop, so victims of one strike share the same damage and critical
    // flag.
    RollHit(d, critical);
    for (int i = 0; i < n; ++i)
        if (IDamageable* target = found[i]->gameObject().GetComponent<IDamageable>())
            target->TakeDamage(d, critical, this);
    ReturnToFactory();
}
