#pragma once
// Single straight shots with spread, a casing, a muzzle flash and a shot sound.
#include "Battle/Weapons/Weapon.h"

namespace engine {
class ParticleSystem;
}
class ShellFactory;
class SoundPlayer;

class Pistol : public Weapon {
public:
    engine::ParticleSystem* _muzzleFlash = nullptr;
    SoundPlayer* _shotSoundPlayer = nullptr;

    void InitBulletFactory(engine::Transform* bulletParent, int initialBulletCount, ItemType type) override;
    void SpawnBullet(const glm::vec3& targetPoint) override;
    virtual void InitShellFactory(engine::Transform* bulletParent);
    virtual void SpawnShell(const glm::vec3& targetPoint);

protected:
    ShellFactory* shellFactory = nullptr;
};
