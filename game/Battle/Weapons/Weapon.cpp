/*
 * Drives an attack from the holder's repeated Shooting calls to the bullet. An Init call must come
 * first: it sets the owner, copies the numbers for the rarity, computes the damage and prepares
 * the bullet factory. Shooting then lets one attempt through per fire period;
 * AttackRegistrationDelay starts the hit and end timers, AttackHitDelay spends the round and
 * spawns the bullet, and an empty magazine leads to Reload. Attack timers live in _disposable and
 * reload ticks in _disposablesReloading, so cancelling an attack doesn't stop a reload.
 */
#include "Battle/Weapons/Weapon.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "Battle/Bullets/Bullet.h"
#include "Battle/Bullets/BulletFactory.h"
#include "Battle/Bullets/IDamageable.h"
#include "Battle/Helpers/DamageCalculator.h"
#include "SharedData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Observable.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

using engine::Time;

void Weapon::Subscribe() {}

void Weapon::Unsubscribe() {
    _disposablesReloading.Clear();
    _disposable.Clear();
}

void Weapon::InitForPlayer(engine::Transform* bulletParent, engine::Collider* shooterCollider, Rarity rarity,
                           float totalCombatPower, AdditionalAttributes additionalAttributes, ItemType type) {
    attributes = additionalAttributes;
    IsPlayerOwner = true;
    iDamageable = shooterCollider ? shooterCollider->gameObject().GetComponent<IDamageable>() : nullptr;
    // Comes before InitBulletFactory, which is given the maxAmmo set here.
    CalculateCharacteristics(rarity, totalCombatPower, 0);
    InitBulletFactory(bulletParent, characteristics.maxAmmo, type);
}

void Weapon::InitForEnemy(engine::Transform* bulletParent, engine::Collider* shooterCollider, Rarity rarity,
                          int enemyLevel) {
    IsPlayerOwner = false;
    attributes = AdditionalAttributes(0.0f, 0.0f);
    iDamageable = shooterCollider ? shooterCollider->gameObject().GetComponent<IDamageable>() : nullptr;
    CalculateCharacteristics(rarity, 0.0f, enemyLevel);
    // Head names no weapon: kills by enemy projectiles count for no weapon quest.
    InitBulletFactory(bulletParent, characteristics.maxAmmo, ItemType::Head);
}

void Weapon::InitBulletFactory(engine::Transform* bulletParent, int initialBulletCount, ItemType type) {
    bulletFactory = GetComponent<BulletFactory>();
    if (!bulletFactory) {
        engine::Log::Error("Weapon.InitBulletFactory: {0} has no BulletFactory; it fires nothing.", gameObject().Name());
        return;
    }
    bulletFactory->Init(bulletParent, _layerAnimation == WeaponLayerAnimation::Base ? 0 : initialBulletCount, type);
}

void Weapon::CalculateCharacteristics(Rarity rarity, float totalCombatPower, int enemyLevel) {
    if (!_weaponData) {
        engine::Log::Error("WeaponData is not assigned to " + gameObject().Name() + "!");
        return;
    }
    characteristics = _weaponData->GetCharacteristicsByRarity(rarity);
    _ammo.SetValue(characteristics.maxAmmo);
    _reloadTimer.SetValue(characteristics.reloadTime);
    // Levels of 0 and below take the player's formula, which is why InitForPlayer passes 0; an
    // enemy needs level 1 or more to be scaled by level.
    damage = enemyLevel <= 0
                 ? DamageCalculator::CalculateDamageForPlayer(characteristics.baseDamage,
                                                              characteristics.damageModifierPerPower, totalCombatPower)
                 : DamageCalculator::CalculateDamageForEnemy(characteristics.baseDamage,
                                                             characteristics.damageModifierPerPower, enemyLevel);
    Subscribe();
}

void Weapon::OnDestroy() { Unsubscribe(); }

void Weapon::Shooting(const glm::vec3& targetPoint) {
    IsCanShooting = true;
    const double now = Time::GameTime();
    // fireRate is a period, so a larger value fires more slowly: at 0.5, after an attempt at 10.0,
    // the gate opens at 10.5. Epsilon admits a step that rounding leaves a hair short.
    if (now - lastFireTime + Time::Epsilon >= double(characteristics.fireRate)) {
        lastFireTime = now;  // the attempt is spent whatever follows
        if (isReloading || _ammo.Value() <= 0) {
            _ammo.SetValue(0);
            OnEmptyAmmo.Invoke();
        } else {
            AttackRegistrationDelay(targetPoint);
        }
    }
    // Outside the gate, so a reload starts on the first call that finds the magazine empty,
    // without waiting for the fire period.
    if (NeedReload()) Reload();
}

void Weapon::AttackRegistrationDelay(const glm::vec3& targetPoint) {
    // With a fire period shorter than the attack time this gate attempt is simply lost.
    if (isStartedAttack) return;
    _disposable.Clear();
    AttackRegistrationStarted();
    if (_attackHitDelay > 0.0f) {
        engine::Observable::Timer(_attackHitDelay)
            .Subscribe([this, targetPoint](int64_t) { AttackHitDelay(targetPoint); })
            .AddTo(_disposable);
    } else {
        AttackHitDelay(targetPoint);
    }
    // Both timers run from registration: with a hit delay of 0.2 and an animation time of 0.5 the
    // attack ends 0.3 after the hit. The animation time should not be the shorter, or the next
    // attack's Clear could drop the pending hit.
    if (_attackAnimationTime > 0.0f) {
        engine::Observable::Timer(_attackAnimationTime)
            .Subscribe([this](int64_t) { AttackAnimationDelay(); })
            .AddTo(_disposable);
    } else {
        AttackAnimationDelay();
    }
}

void Weapon::AttackRegistrationStarted() { isStartedAttack = true; }

void Weapon::AttackHitDelay(const glm::vec3& targetPoint) {
    _ammo.SetValue(_ammo.Value() - 1);  // may go below zero during a forced reload
    // Listeners already see the lower count. The round is spent even if SpawnBullet then gets no
    // bullet.
    OnShoot.Invoke();
    SpawnBullet(targetPoint);
}

void Weapon::AttackAnimationDelay() {
    isStartedAttack = false;
    if (NeedReload()) Reload();
}

void Weapon::CantShooting() {
    // Pending timers are left alone, so a base attack under way still lands; CancelAttack is what
    // stops it.
    IsCanShooting = false;
    if (isReloading && _ammo.Value() <= 0) OnEmptyAmmo.Invoke();
}

void Weapon::SpawnBullet(const glm::vec3& targetPoint) {
    if (!bulletFactory) return;
    auto* bullet = dynamic_cast<Bullet*>(bulletFactory->GetBullet());
    if (!bullet) return;  // a template error: the shot is lost
    bullet->SetOwnerParameters(iDamageable.Get(), attributes);
    glm::vec3 aim = GetRandomBulletSpread(targetPoint, characteristics.maxSpreadAngle);
    bullet->Activate(_bulletSpawn, aim, damage, characteristics, false);
}

void Weapon::ForceReload() {
    if (isReloading) return;
    _ammo.SetValue(0);
    OnEmptyAmmo.Invoke();
    Reload();
}

void Weapon::Reload() {
    if (isReloading) return;
    _startReloadTime = Time::GameTime();
    isReloading = true;
    _reloadTimer.SetValue(characteristics.reloadTime);
    // ReloadTick runs at most once per StepUpdateInterface, so the reload can finish slightly
    // later than reloadTime.
    engine::Observable::EveryUpdate()
        .Where([this](const int64_t&) { return isReloading; })
        .ThrottleFirst(SharedData::StepUpdateInterface)
        .Subscribe([this](int64_t) { ReloadTick(); })
        .AddTo(_disposablesReloading);
    OnReload.Invoke();
}

void Weapon::ReloadTick() {
    // Worked out from the start time, so skipped frames add no error: a reload of 2.0 begun at
    // 10.0 has 0.75 left at 11.25.
    double left = double(characteristics.reloadTime) - (Time::GameTime() - _startReloadTime);
    if (left < 0.0) left = 0.0;
    _reloadTimer.SetValue(float(left));
    if (left <= 0.0) {
        isReloading = false;
        // Set outright, not added, so a count below zero leaves no debt, and set before OnReloaded
        // so listeners see a full magazine.
        _ammo.SetValue(characteristics.maxAmmo);
        OnReloaded.Invoke();
        _disposablesReloading.Clear();
    }
}

bool Weapon::NeedReload() { return _ammo.Value() <= 0; }

glm::vec3 Weapon::GetRandomBulletSpread(const glm::vec3& targetPoint, float maxSpreadAngle) {
    const float theta = glm::radians(engine::Random::Range(0.0f, 360.0f));
    // The radius is drawn evenly, which gathers shots near the target: about half fall within half
    // the spread, a quarter of the circle's area. maxSpreadAngle acts as a distance here.
    const float r = engine::Random::Range(0.0f, maxSpreadAngle);
    return {targetPoint.x + r * std::cos(theta), targetPoint.y, targetPoint.z + r * std::sin(theta)};
}

void Weapon::CancelAttack() {
    // A round already spent isn't given back, and lastFireTime stands, so the next attack still
    // waits for the fire period.
    _disposable.Clear();
    isStartedAttack = false;
}
