#pragma once
// An aimed shot: while the holder aims, a line runs from the muzzle to the target; after the hit
// delay one straight shot goes where the target stands at that moment.
#include "Battle/Weapons/Weapon.h"

namespace engine {
class LineRenderer;
class ParticleSystem;
}  // namespace engine
class ShellFactory;
class SoundPlayer;

class SniperRifle : public Weapon {
public:
    engine::ParticleSystem* _muzzleFlash = nullptr;
    engine::LineRenderer* _lineRenderer = nullptr;
    SoundPlayer* _shotSoundPlayer = nullptr;

    void InitBulletFactory(engine::Transform* bulletParent, int initialBulletCount, ItemType type) override;
    void Unsubscribe() override;
    void Shooting(const glm::vec3& targetPoint) override;
    void AttackRegistrationDelay(const glm::vec3& targetPoint) override;
    void AttackHitDelay(const glm::vec3& targetPoint) override;
    void AttackAnimationDelay() override;
    void CantShooting() override;
    void SpawnBullet(const glm::vec3& targetPoint) override;
    void CancelAttack() override;
    virtual void InitShellFactory(engine::Transform* bulletParent);
    virtual void SpawnShell(const glm::vec3& targetPoint);

    bool AimStarted() const { return _aimStarted; }
    bool LineShown() const;

protected:
    ShellFactory* shellFactory = nullptr;

private:
    void HideLine();

    bool _aimStarted = false;
    glm::vec3 _updateTargetPosition{0.0f};
    engine::CompositeDisposable _disposableAim;
};
