#pragma once
// The weapon base shared by the player character and the enemies.
#include <glm/vec3.hpp>

#include "Battle/CharacterAnimation/WeaponLayerAnimation.h"
#include "Item/AdditionalAttributes.h"
#include "Item/ItemType.h"
#include "Item/Rarity.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ReactiveProperty.h"
#include "engine/physics/Collider.h"

class Weapon : public engine::Component {
public:
    engine::Event<> OnShoot;
    engine::Event<> OnEmptyAmmo;
    engine::Event<> OnReload;
    engine::Event<> OnReloaded;

    virtual void InitForPlayer(engine::Transform* bulletParent, engine::Collider* shooterCollider, Rarity rarity,
                               float totalCombatPower, AdditionalAttributes additionalAttributes, ItemType type) {
        (void)bulletParent, (void)shooterCollider, (void)rarity, (void)totalCombatPower, (void)additionalAttributes,
            (void)type;
    }
    virtual void Shooting(const glm::vec3& targetPoint) { (void)targetPoint; }
    virtual void CantShooting() {}
    virtual void ForceReload() {}

    virtual float Range() const { return 0.0f; }
    virtual int MaxAmmo() const { return 0; }
    virtual float ReloadTime() const { return 0.0f; }
    virtual bool IsReloading() const { return false; }
    WeaponLayerAnimation LayerAnimation() const { return _layerAnimation; }
    const engine::ReactiveProperty<int>& Ammo() const { return _ammo; }
    const engine::ReactiveProperty<float>& ReloadTimer() const { return _reloadTimer; }

    WeaponLayerAnimation _layerAnimation = WeaponLayerAnimation::Base;

protected:
    engine::ReactiveProperty<int> _ammo{0};
    engine::ReactiveProperty<float> _reloadTimer{0.0f};
};
