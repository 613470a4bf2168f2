/*
 * Fires several pellets at once where the base weapon fires one bullet. The attack cycle is
 * inherited: Weapon::AttackHitDelay spends one round and calls SpawnBullet, which takes the
 * pellets from the bullet factory and adds the casing, flash and sound. InitBulletFactory has to
 * run first, since it also looks up the casing factory that SpawnShell uses.
 */
#include "Battle/Weapons/Shotgun.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "Battle/Bullets/Bullet.h"
#include "Battle/Bullets/BulletFactory.h"
#include "Battle/Bullets/IDamageable.h"
#include "Battle/Weapons/ShellFactory.h"
#include "Battle/Weapons/WeaponEffects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

// The magazine size is ignored: six pellets ask for 2 * 6 = 12 bullets, though the base still
// passes 0 on for a weapon on the Base layer.
void Shotgun::InitBulletFactory(engine::Transform* bulletParent, int, ItemType type) {
    // Two attacks' worth of pellets ahead, whatever the magazine holds.
    Weapon::InitBulletFactory(bulletParent, 2 * std::max(0, _numPellets), type);
    InitShellFactory(bulletParent);
}

void Shotgun::InitShellFactory(engine::Transform* bulletParent) {
    shellFactory = GetComponent<ShellFactory>();
    if (shellFactory) shellFactory->Init(bulletParent);
}

void Shotgun::SpawnShell(const glm::vec3& targetPoint) {
    WeaponEffects::SpawnShell(shellFactory, _bulletSpawn, targetPoint, Sound::ShotgunSurface, IsPlayerOwner);
}

std::vector<glm::vec3> Shotgun::GetShotgunBulletSpread(const glm::vec3& targetPoint, int numPellets,
                                                       float maxSpreadAngle) {
    std::vector<glm::vec3> points;
    if (numPellets <= 0) return points;
    points.reserve(size_t(numPellets));
    for (int i = 0; i < numPellets; ++i) {
        const float angle = glm::radians(engine::Random::Range(0.0f, 360.0f));
        // maxSpreadAngle is used as a distance, not an angle: at 2 and a direction of 90 degrees
        // the point lies 2 further along z, at the target's height.
        points.emplace_back(targetPoint.x + maxSpreadAngle * std::cos(angle), targetPoint.y,
                            targetPoint.z + maxSpreadAngle * std::sin(angle));
    }
    return points;
}

void Shotgun::SpawnBullet(const glm::vec3& targetPoint) {
    const std::vector<glm::vec3> pellets = GetShotgunBulletSpread(targetPoint, _numPellets, characteristics.maxSpreadAngle);
    for (size_t i = 0; i < pellets.size(); ++i) {
        if (!bulletFactory) break;
        auto* bullet = dynamic_cast<Bullet*>(bulletFactory->GetBullet());
        if (!bullet) continue;
        bullet->SetOwnerParameters(iDamageable.Get(), attributes);
        glm::vec3 aim = GetRandomBulletSpread(targetPoint, characteristics.maxSpreadAngle);
        bullet->Activate(_bulletSpawn, aim, damage, characteristics, true);
    }
    // Outside the loop: one casing, flash and shot sound per attack, however many pellets flew.
    SpawnShell(targetPoint);
    WeaponEffects::PlayMuzzleFlash(_muzzleFlash, "Shotgun");
    WeaponEffects::PlayShot(_shotSoundPlayer);
}
