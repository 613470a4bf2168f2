/*
 * Adds beam, ray and sound to the phases of a laser attack and fires a BulletLaser in place of the
 * base bullet. The beam starts with the attack, the ray plays at the hit.
 */
#include "Battle/Weapons/Lasergun.h"

#include "Audio/BossLaserSound.h"
#include "Battle/Bullets/BulletFactory.h"
#include "Battle/Bullets/BulletLaser.h"
#include "Battle/Bullets/IDamageable.h"
#include "engine/render/ParticleSystem.h"

void Lasergun::AttackRegistrationStarted() {
    isStartedAttack = true;
    if (_beamParticle) _beamParticle->Play();
    if (_laserSound) _laserSound->PlayAimSound();
}

void Lasergun::AttackHitDelay(const glm::vec3& targetPoint) {
    Weapon::AttackHitDelay(targetPoint);
    if (_rayParticle) _rayParticle->Play();
    if (_laserSound) _laserSound->PlayShotSound();
}

void Lasergun::SpawnBullet(const glm::vec3& targetPoint) {
    if (!bulletFactory) return;
    auto* laser = dynamic_cast<BulletLaser*>(bulletFactory->GetBullet());
    // Null for a missing bullet as well as for one of another kind.
    if (!laser) return;
    laser->SetOwnerParameters(iDamageable.Get(), attributes);
    laser->Activate(_bulletSpawn, targetPoint, damage, characteristics.range, _widthLaser, characteristics);
}

void Lasergun::CancelAttack() {
    Weapon::CancelAttack();
    // A cancelled attack may never reach its hit, so the aiming beam has to be ended here.
    if (_beamParticle) _beamParticle->Stop();
}
