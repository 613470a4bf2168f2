/*
 * Adds casing, flash and sound to the base weapon's shot. The shell factory is set up along with
 * the bullet factory, so that call must come before the first shot that should drop a casing.
 */
#include "Battle/Weapons/Pistol.h"

#include "Battle/Weapons/ShellFactory.h"
#include "Battle/Weapons/WeaponEffects.h"
#include "engine/core/GameObject.h"

void Pistol::InitBulletFactory(engine::Transform* bulletParent, int initialBulletCount, ItemType type) {
    Weapon::InitBulletFactory(bulletParent, initialBulletCount, type);
    InitShellFactory(bulletParent);
}

void Pistol::InitShellFactory(engine::Transform* bulletParent) {
    // Stays null on a weapon without the component, which then skips the set-up.
    shellFactory = GetComponent<ShellFactory>();
    if (shellFactory) shellFactory->Init(bulletParent);
}

void Pistol::SpawnShell(const glm::vec3& targetPoint) {
    WeaponEffects::SpawnShell(shellFactory, _bulletSpawn, targetPoint, Sound::PistolSurface, IsPlayerOwner);
}

void Pistol::SpawnBullet(const glm::vec3& targetPoint) {
    Weapon::SpawnBullet(targetPoint);
    SpawnShell(targetPoint);
    WeaponEffects::PlayMuzzleFlash(_muzzleFlash, "Pistol");
    WeaponEffects::PlayShot(_shotSoundPlayer);
}
