#pragma once
// The weapon base shared by the player character and the enemies: the numbers of its rarity, the
// damage of one hit, the attack cycle (fire-period gate, registration, hit after a delay, end after
// the animation time), the ammunition and the reload. The kinds override single steps, so every
// step is virtual. Concrete as it stands: it fires one straight bullet per attack.
#include <memory>

#include <glm/vec3.hpp>

#include "Battle/CharacterAnimation/WeaponLayerAnimation.h"
#include "Battle/Weapons/IWeaponInfo.h"
#include "Battle/Weapons/WeaponData.h"
#include "Item/AdditionalAttributes.h"
#include "Item/ItemType.h"
#include "Item/Rarity.h"
#include "engine/core/CompositeDisposable.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/ReactiveProperty.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine
class BulletFactory;
class IDamageable;

class Weapon : public engine::Component, public IWeaponInfo {
public:
    // Set by the template.
    engine::Transform* _bulletSpawn = nullptr;  // a child of the weapon: the muzzle
    std::shared_ptr<WeaponData> _weaponData;
    WeaponLayerAnimation _layerAnimation = WeaponLayerAnimation::Base;
    float _attackHitDelay = 0.0f;
    float _attackAnimationTime = 0.5f;

    engine::Event<> OnShoot, OnEmptyAmmo, OnReload, OnReloaded;

    // IWeaponInfo.
    int Damage() const override { return damage; }
    float Range() const override { return characteristics.range; }
    int MaxAmmo() const override { return characteristics.maxAmmo; }
    float ReloadTime() const override { return characteristics.reloadTime; }
    engine::IObservable<int> Ammo() const override { return _ammo.AsObservable(); }
    engine::IObservable<float> ReloadTimer() const override { return _reloadTimer.AsObservable(); }

    bool IsReloading() const { return isReloading; }
    bool IsStartedAttack() const { return isStartedAttack; }
    float HitDelay() const { return _attackHitDelay; }
    float AnimationTime() const { return _attackAnimationTime; }
    WeaponLayerAnimation LayerAnimation() const { return _layerAnimation; }
    engine::Transform* BulletSpawn() const { return _bulletSpawn; }
    int CurrentAmmo() const { return _ammo.Value(); }
    float CurrentReloadTimer() const { return _reloadTimer.Value(); }
    const WeaponData::RarityCharacteristics& Characteristics() const { return characteristics; }
    BulletFactory* GetBulletFactory() const { return bulletFactory; }

    virtual void Subscribe();
    virtual void Unsubscribe();
    virtual void InitForPlayer(engine::Transform* bulletParent, engine::Collider* shooterCollider, Rarity rarity,
                               float totalCombatPower, AdditionalAttributes additionalAttributes, ItemType type);
    virtual void InitForEnemy(engine::Transform* bulletParent, engine::Collider* shooterCollider, Rarity rarity,
                              int enemyLevel);
    virtual void InitBulletFactory(engine::Transform* bulletParent, int initialBulletCount, ItemType type);
    virtual void CalculateCharacteristics(Rarity rarity, float totalCombatPower, int enemyLevel);
    void OnDestroy() override;
    // Called on every step the holder has a target it may fire at.
    virtual void Shooting(const glm::vec3& targetPoint);
    virtual void AttackRegistrationDelay(const glm::vec3& targetPoint);
    virtual void AttackRegistrationStarted();
    virtual void AttackHitDelay(const glm::vec3& targetPoint);
    virtual void AttackAnimationDelay();
    // The holder stopped shooting.
    virtual void CantShooting();
    virtual void SpawnBullet(const glm::vec3& targetPoint);
    virtual void ForceReload();
    virtual void Reload();
    virtual bool NeedReload();
    virtual glm::vec3 GetRandomBulletSpread(const glm::vec3& targetPoint, float maxSpreadAngle);
    // Ends the attack under way: its pending hit and end never come. Holders call it when they die
    // or stop for good, so that nothing fires from a dead hand.
    virtual void CancelAttack();

    bool IsPlayerOwner = false;
    bool IsCanShooting = false;

protected:
    void ReloadTick();

    BulletFactory* bulletFactory = nullptr;  // on this object
    AdditionalAttributes attributes;
    engine::Handle<IDamageable> iDamageable;  // the holder's health
    WeaponData::RarityCharacteristics characteristics;
    bool isStartedAttack = false;
    int damage = 0;
    // Game time is double: the gate then opens exactly on the fixed-step grid.
    double lastFireTime = 0.0;
    bool isReloading = false;
    double _startReloadTime = 0.0;
    engine::ReactiveProperty<int> _ammo{0};
    engine::ReactiveProperty<float> _reloadTimer{0.0f};
    engine::CompositeDisposable _disposablesReloading;
    engine::CompositeDisposable _disposable;
};
