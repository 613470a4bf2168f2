#pragma once
// A fan of _numPellets straight pellets per attack, each with the full damage, for one round.
#include <vector>

#include "Battle/Weapons/Weapon.h"

namespace engine {
class ParticleSystem;
}
class ShellFactory;
class SoundPlayer;

class Shotgun : public Weapon {
public:
    engine::ParticleSystem* _muzzleFlash = nullptr;
    SoundPlayer* _shotSoundPlayer = nullptr;
    int _numPellets = 6;

    void InitBulletFactory(engine::Transform* bulletParent, int initialBulletCount, ItemType type) override;
    void SpawnBullet(const glm::vec3& targetPoint) override;
    virtual void InitShellFactory(engine::Transform* bulletParent);
    virtual void SpawnShell(const glm::vec3& targetPoint);
    // numPellets points at maxSpreadAngle from the target in random horizontal directions.
    virtual std::vector<glm::vec3> GetShotgunBulletSpread(const glm::vec3& targetPoint, int numPellets,
                                                          float maxSpreadAngle);

protected:
    ShellFactory* shellFactory = nullptr;
};
