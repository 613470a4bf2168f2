/*
 * Runs a grenade throw in two steps: the start only raises OnShoot, and the hit hides the hand
 * model, spends the round and launches the projectile. The listener on OnReloaded brings the model
 * back, so it lives exactly between Subscribe and Unsubscribe.
 */
#include "Battle/Weapons/Grenade.h"

#include "Audio/SoundPlayer.h"
#include "Battle/Bullets/BulletFactory.h"
#include "Battle/Bullets/BulletGrenade.h"
#include "Battle/Bullets/IDamageable.h"
#include "Battle/Weapons/WeaponEffects.h"
#include "engine/core/GameObject.h"

void Grenade::Subscribe() {
    Weapon::Subscribe();
    // Set-up may run more than once; one listener is enough.
    OnReloaded.RemoveListener(_reloadedToken);
    _reloadedToken = OnReloaded.AddListener(this, &Grenade::ShowModel);
}

void Grenade::Unsubscribe() {
    OnReloaded.RemoveListener(_reloadedToken);
    _reloadedToken = {};
    Weapon::Unsubscribe();
}

void Grenade::ShowModel() {
    if (_model) _model->SetActive(true);
}

void Grenade::AttackRegistrationStarted() {
    isStartedAttack = true;
    OnShoot.Invoke();
}

void Grenade::AttackHitDelay(const glm::vec3& targetPoint) {
    if (_model) _model->SetActive(false);
    // The round is spent before the spawn, so it is gone even when the factory yields no grenade.
    _ammo.SetValue(_ammo.Value() - 1);
    SpawnBullet(targetPoint);
    WeaponEffects::PlayShot(_shotSoundPlayer);
}

void Grenade::SpawnBullet(const glm::vec3& targetPoint) {
    if (!bulletFactory) return;
    auto* grenade = dynamic_cast<BulletGrenade*>(bulletFactory->GetBullet());
    // The cast also gives null for a bullet of another kind, and nothing is thrown.
    if (!grenade) return;
    grenade->SetOwnerParameters(iDamageable.Get(), attributes);
    grenade->Activate(_bulletSpawn, targetPoint, damage, characteristics, _explosionRadius, _flightTime, _animationCurve);
}
