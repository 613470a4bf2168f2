/*
 * Runs a melee attack as a weapon whose bullet is an area strike, spending ammo like the others.
 */
#include "Battle/Weapons/Melee.h"

#include "Audio/SoundPlayer.h"
#include "Battle/Bullets/BulletFactory.h"
#include "Battle/Bullets/BulletMelee.h"
#include "Battle/Bullets/IDamageable.h"

void Melee::AttackRegistrationStarted() {
    isStartedAttack = true;
    OnShoot.Invoke();
    if (_shotSoundPlayer) _shotSoundPlayer->PlayRandomSound();
}

void Melee::AttackHitDelay(const glm::vec3& targetPoint) {
    // The round is spent even when the holder stopped before the strike landed.
    _ammo.SetValue(_ammo.Value() - 1);
    // The wish to hit is read now, not at the start of the swing.
    if (IsCanShooting) SpawnBullet(targetPoint);
}

void Melee::SpawnBullet(const glm::vec3& targetPoint) {
    if (!bulletFactory) return;
    auto* strike = dynamic_cast<BulletMelee*>(bulletFactory->GetBullet());
    if (!strike) return;
    strike->SetOwnerParameters(iDamageable.Get(), attributes);
    // No spawn point is passed: the strike is placed by the target point alone.
    strike->Activate(targetPoint, damage, attackSphereRange, characteristics);
}
