/*
 * Deals a laser's damage at once, with no flight: Activate turns toward the target, gathers the
 * colliders in a box along the beam, hits the damageable ones and returns to the pool within the
 * same call. One roll is shared by all targets, then cut for those behind an obstacle.
 */
#include "Battle/Bullets/BulletLaser.h"
#include "Battle/Bullets/BulletFactory.h"

#include <algorithm>

#include "Battle/Bullets/AreaBulletMask.h"
#include "Battle/Bullets/IDamageable.h"
#include "SharedData.h"
#include "Utils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Numeric.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace {
constexpr int MaxCollidersBuffer = 32;
}

void BulletLaser::Initialize(BulletFactory* factory, ItemType type) {
    BulletBase::Initialize(factory, type);
    isExplosion = true;
    _iDamageableLayerMask = AreaBulletMask::ForLayer(gameObject(), _iDamageableLayerMask);
}

void BulletLaser::Activate(engine::Transform* bulletSpawn, const glm::vec3& targetPosition, int damage,
                           float laserRange, float width, const WeaponData::RarityCharacteristics& characteristics) {
    bulletExplosionForce = characteristics.bulletExplosionForce;
    baseDamage = damage;
    const glm::vec3 p = bulletSpawn ? bulletSpawn->Position() : transform().Position();
    transform().SetPosition(p);
    // There is no direction to turn to when the two points coincide, so the old rotation stays.
    if (targetPosition != p) transform().LookAt(targetPosition);

    // The box is centered halfway along the beam: a range of 10 and a width of 1 put the center 5
    // ahead with half extents 0.5, 0.5 and 5, so it spans 0 to 10 from the muzzle.
    const glm::vec3 center = p + transform().Forward() * laserRange * 0.5f;
    const glm::vec3 halfExtents = glm::vec3(width, width, laserRange) * 0.5f;
    engine::Collider* found[MaxCollidersBuffer];
    const int n = engine::Physics::OverlapBoxNonAlloc(center, halfExtents, found,
                                                      std::clamp(_maxEnemyColliders, 0, MaxCollidersBuffer),
                                                      transform().Rotation(), uint32_t(_iDamageableLayerMask));
    int d = 0;
    bool critical = false;
    RollHit(d, critical);
    for (int i = 0; i < n; ++i) {
        IDamageable* target = found[i]->gameObject().GetComponent<IDamageable>();
        if (!target) continue;
        const glm::vec3 centre = target->Position() + SharedData::CenterOffset;
        // The factor used below is the share that stays, not the share removed: behind a wall, 40
        // with a factor of 0.25 becomes 10.
        const bool behindWall = Utils::RaycastObstacleBetweenTargets(p, centre, glm::distance(p, centre), false);
        // Each target's cut is its own; the others keep the full damage.
        const int dealt = behindWall ? engine::SaturateToInt(double(float(d) * _wallShotDamageReduction)) : d;
        target->TakeDamage(dealt, critical, this);
    }
    ReturnToFactory();
    // It waits in the queue where the shot started; the beam itself is the gun's.
    gameObject().SetActive(true);
}
