#pragma once
// Burst fire: each attack's hit starts a burst of up to _maxShotsFired straight shots, one every
// _burstFireRate seconds, each spending one round, for as long as rounds are left and the holder
// still wants to shoot.
#include "Battle/Weapons/Weapon.h"

namespace engine {
class ParticleSystem;
}
class ShellFactory;
class SoundPlayer;

class Rifle : public Weapon {
public:
    engine::ParticleSystem* _muzzleFlash = nullptr;
    SoundPlayer* _shotSoundPlayer = nullptr;
    int _maxShotsFired = 3;
    float _burstFireRate = 0.05f;

    void InitBulletFactory(engine::Transform* bulletParent, int initialBulletCount, ItemType type) override;
    void Unsubscribe() override;
    void AttackHitDelay(const glm::vec3& targetPoint) override;
    void CantShooting() override;
    void CancelAttack() override;
    virtual void InitShellFactory(engine::Transform* bulletParent);
    virtual void SpawnShell(const glm::vec3& targetPoint);

    bool BurstStarted() const { return _burstStarted; }
    int ShotsFired() const { return _shotsFired; }

protected:
    ShellFactory* shellFactory = nullptr;

private:
    friend class RifleBenchAccess;  // times one burst shot alone
    void BurstTick(const glm::vec3& targetPoint);
    void CompleteBurst();

    int _shotsFired = 0;
    bool _burstStarted = false;
    engine::CompositeDisposable _burstDisposable;
};
