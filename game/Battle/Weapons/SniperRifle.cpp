/*
 * Runs its own aim timing in place of the base attack timers, so that the shot goes to the newest
 * target and not the one seen when aiming began. Shooting stores the target and updates the line;
 * AttackRegistrationDelay starts the hit and end timers in _disposableAim, and _aimStarted keeps a
 * second aim from starting meanwhile. The round, bullet and reload still come from Weapon.
 */
#include "Battle/Weapons/SniperRifle.h"

#include "Battle/Weapons/ShellFactory.h"
#include "Battle/Weapons/WeaponEffects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Observable.h"
#include "engine/render/LineRenderer.h"

void SniperRifle::InitBulletFactory(engine::Transform* bulletParent, int initialBulletCount, ItemType type) {
    Weapon::InitBulletFactory(bulletParent, initialBulletCount, type);
    InitShellFactory(bulletParent);
}

void SniperRifle::InitShellFactory(engine::Transform* bulletParent) {
    shellFactory = GetComponent<ShellFactory>();
    if (shellFactory) shellFactory->Init(bulletParent);
}

void SniperRifle::SpawnShell(const glm::vec3& targetPoint) {
    WeaponEffects::SpawnShell(shellFactory, _bulletSpawn, targetPoint, Sound::SniperSurface, IsPlayerOwner);
}

void SniperRifle::Unsubscribe() {
    Weapon::Unsubscribe();
    _disposableAim.Clear();
    _aimStarted = false;
}

void SniperRifle::Shooting(const glm::vec3& targetPoint) {
    // Stored first: an attack that hits at once must aim at this call's target, not the last one's.
    _updateTargetPosition = targetPoint;
    Weapon::Shooting(targetPoint);
    if (!_lineRenderer) return;
    // Read after the base call, which may itself have just started the reload.
    if (isReloading) {
        HideLine();
        return;
    }
    _lineRenderer->SetPositionCount(2);
    _lineRenderer->SetPosition(0, _bulletSpawn ? _bulletSpawn->Position() : transform().Position());
    _lineRenderer->SetPosition(1, targetPoint);
    _lineRenderer->SetEnabled(true);
}

void SniperRifle::AttackRegistrationDelay(const glm::vec3&) {
    if (_aimStarted) return;
    _disposableAim.Clear();
    _aimStarted = true;
    // The shot reads the stored target when it fires, so it follows the target through the delay.
    if (_attackHitDelay > 0.0f) {
        engine::Observable::Timer(_attackHitDelay)
            .Subscribe([this](int64_t) { AttackHitDelay(_updateTargetPosition); })
            .AddTo(_disposableAim);
    } else {
        AttackHitDelay(_updateTargetPosition);
    }
    // Counts from the start of aiming, like the hit delay, and should be no shorter: once
    // _aimStarted drops, the next aim clears a hit still pending.
    if (_attackAnimationTime > 0.0f) {
        engine::Observable::Timer(_attackAnimationTime)
            .Subscribe([this](int64_t) { AttackAnimationDelay(); })
            .AddTo(_disposableAim);
    } else {
        AttackAnimationDelay();
    }
}

void SniperRifle::AttackHitDelay(const glm::vec3&) {
    // If the holder stopped shooting during the delay, the hit is dropped without spending a
    // round.
    if (IsCanShooting) Weapon::AttackHitDelay(_updateTargetPosition);
}

void SniperRifle::AttackAnimationDelay() {
    // The base step is not called, so an empty magazine is reloaded by the next Shooting call, not
    // here.
    _aimStarted = false;
    HideLine();
}

void SniperRifle::CantShooting() {
    Weapon::CantShooting();
    HideLine();
}

void SniperRifle::SpawnBullet(const glm::vec3& targetPoint) {
    Weapon::SpawnBullet(targetPoint);
    WeaponEffects::PlayMuzzleFlash(_muzzleFlash, "SniperRifle");
    SpawnShell(targetPoint);
    WeaponEffects::PlayShot(_shotSoundPlayer);
    HideLine();
}

void SniperRifle::CancelAttack() {
    Weapon::CancelAttack();
    // The base clears only its own _disposable; without this the aim timers would still fire.
    _disposableAim.Clear();
    _aimStarted = false;
    HideLine();
}

void SniperRifle::HideLine() {
    if (_lineRenderer) _lineRenderer->SetEnabled(false);
}

bool SniperRifle::LineShown() const { return _lineRenderer && _lineRenderer->Enabled(); }
