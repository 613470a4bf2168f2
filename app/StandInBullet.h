#pragma once
// The projectile the automation driver's hit command deals its damage with: it belongs to no pool
// and no weapon (item type Head), does not explode, and pushes a killed body along its direction.
#include "Battle/Bullets/IBullet.h"

class StandInBullet : public IBullet {
public:
    StandInBullet() : _force(std::make_shared<BulletExplosionForce>(150.0f, 300.0f, 3.0f, 0.5f)) {}

    void Aim(const glm::vec3& position, const glm::vec3& direction) {
        _position = position;
        _direction = direction;
    }

    void Initialize(BulletFactory*, ItemType) override {}
    void SelfDestroy() override {}
    glm::vec3 Position() const override { return _position; }
    glm::vec3 Direction() const override { return _direction; }
    bool IsExplosion() const override { return false; }
    std::shared_ptr<BulletExplosionForce> ExplosionForce() const override { return _force; }
    ItemType PlayerWeaponType() const override { return ItemType::Head; }

private:
    std::shared_ptr<BulletExplosionForce> _force;
    glm::vec3 _position{0.0f};
    glm::vec3 _direction{0.0f, 0.0f, 1.0f};
};
