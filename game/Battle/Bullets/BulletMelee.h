#pragma once
// An instant, unseen strike: everything on its target layers within the radius of the point.
#include "Battle/Bullets/BulletBase.h"
#include "Battle/Weapons/WeaponData.h"

class BulletMelee : public BulletBase {
public:
    int _maxEnemyColliders = 10;
    float _radius = 0.0f;
    int iDamageableLayerMask = 0;

    void Initialize(BulletFactory* factory, ItemType type) override;
    virtual void Activate(const glm::vec3& targetPosition, int damage, float radius,
                          const WeaponData::RarityCharacteristics& characteristics);
};
