/*
 * Launches a BulletRocket from the factory with the weapon's blast and flight settings; without
 * one, neither flash nor sound plays.
 */
#include "Battle/Weapons/RocketLaucher.h"

#include "Battle/Bullets/BulletFactory.h"
#include "Battle/Bullets/BulletRocket.h"
#include "Battle/Bullets/IDamageable.h"
#include "Battle/Weapons/WeaponEffects.h"

void RocketLaucher::SpawnBullet(const glm::vec3& targetPoint) {
    if (!bulletFactory) return;
    auto* rocket = dynamic_cast<BulletRocket*>(bulletFactory->GetBullet());
    if (!rocket) return;
    rocket->SetOwnerParameters(iDamageable.Get(), attributes);
    // Spread moves the aim point before launch, so the whole flight is set towards the shifted
    // point.
    const glm::vec3 aim =
        _useRandomBulletSpread ? GetRandomBulletSpread(targetPoint, characteristics.maxSpreadAngle) : targetPoint;
    rocket->Activate(_bulletSpawn, aim, damage, characteristics, _explosionRadius, _flightTime, _animationCurve);
    WeaponEffects::PlayMuzzleFlash(_muzzleFlash, "RocketLaucher");
    WeaponEffects::PlayShot(_shotSoundPlayer);
}
