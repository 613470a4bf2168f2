#pragma once
// An instant beam: everything on its target layers inside a box from the muzzle to the laser's
// length is hit at once; a target behind an obstacle takes half the damage.
#include "Battle/Bullets/BulletBase.h"
#include "Battle/Weapons/WeaponData.h"

namespace engine {
class Transform;
}

class BulletLaser : public BulletBase {
public:
    int _maxEnemyColliders = 10;
    float _wallShotDamageReduction = 0.5f;
    int _iDamageableLayerMask = 0;

    void Initialize(BulletFactory* factory, ItemType type) override;
    virtual void Activate(engine::Transform* bulletSpawn, const glm::vec3& targetPosition, int damage, float laserRange,
                          float width, const WeaponData::RarityCharacteristics& characteristics);
};
