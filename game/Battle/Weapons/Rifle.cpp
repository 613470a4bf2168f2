/*
 * Turns one attack hit into a timed burst. AttackHitDelay starts an interval, each BurstTick fires
 * one shot or ends the burst, and CompleteBurst resets the state for the next. Cancelling and
 * unsubscribing end a running burst too.
 */
#include "Battle/Weapons/Rifle.h"

#include "Battle/Weapons/ShellFactory.h"
#include "Battle/Weapons/WeaponEffects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Observable.h"

void Rifle::InitBulletFactory(engine::Transform* bulletParent, int initialBulletCount, ItemType type) {
    Weapon::InitBulletFactory(bulletParent, initialBulletCount, type);
    InitShellFactory(bulletParent);
}

void Rifle::InitShellFactory(engine::Transform* bulletParent) {
    shellFactory = GetComponent<ShellFactory>();
    if (shellFactory) shellFactory->Init(bulletParent);
}

void Rifle::SpawnShell(const glm::vec3& targetPoint) {
    WeaponEffects::SpawnShell(shellFactory, _bulletSpawn, targetPoint, Sound::RifleSurface, IsPlayerOwner);
}

void Rifle::Unsubscribe() {
    Weapon::Unsubscribe();
    CompleteBurst();
}

void Rifle::AttackHitDelay(const glm::vec3& targetPoint) {
    // The hit only starts the burst; the burst's shots spend the rounds.
    if (_burstStarted) return;
    // Hits that arrive during a burst are ignored, so bursts never overlap. The sound below plays
    // once for the whole burst.
    _burstDisposable.Clear();
    _burstStarted = true;
    WeaponEffects::PlayShot(_shotSoundPlayer);
    engine::Observable::Interval(_burstFireRate)
        .Subscribe([this, targetPoint](int64_t) { BurstTick(targetPoint); })
        .AddTo(_burstDisposable);
}

void Rifle::BurstTick(const glm::vec3& targetPoint) {
    // With a limit of 3 and enough rounds, three ticks fire and the fourth ends the burst; with 2
    // rounds, the third does.
    if (!(_ammo.Value() > 0 && _shotsFired < _maxShotsFired && IsCanShooting)) {
        CompleteBurst();
        return;
    }
    _ammo.SetValue(_ammo.Value() - 1);
    ++_shotsFired;
    OnShoot.Invoke();
    Weapon::SpawnBullet(targetPoint);
    SpawnShell(targetPoint);
    WeaponEffects::PlayMuzzleFlash(_muzzleFlash, "Rifle");
}

void Rifle::CompleteBurst() {
    // Clearing stops the ticks but leaves the container usable for the next burst.
    _burstDisposable.Clear();
    _shotsFired = 0;
    _burstStarted = false;
}

void Rifle::CantShooting() { Weapon::CantShooting(); }

void Rifle::CancelAttack() {
    Weapon::CancelAttack();
    CompleteBurst();
}
