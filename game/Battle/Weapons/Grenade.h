#pragma once
// A thrown grenade: the attack raises OnShoot as the throw starts; at the hit the hand model
// hides until the next reload ends, and the grenade flies to the target itself.
#include "Battle/Weapons/Weapon.h"
#include "engine/core/AnimationCurve.h"

namespace engine {
class GameObject;
}
class SoundPlayer;

class Grenade : public Weapon {
public:
    engine::AnimationCurve _animationCurve;
    engine::GameObject* _model = nullptr;
    SoundPlayer* _shotSoundPlayer = nullptr;
    float _explosionRadius = 2.5f;
    float _flightTime = 1.75f;

    void Subscribe() override;
    void Unsubscribe() override;
    void AttackRegistrationStarted() override;
    void AttackHitDelay(const glm::vec3& targetPoint) override;
    void SpawnBullet(const glm::vec3& targetPoint) override;

private:
    void ShowModel();
    engine::EventToken _reloadedToken;
};
