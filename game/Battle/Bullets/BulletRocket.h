#pragma once
// A rocket: the grenade's arc and blast with a fixed radius, a body turned along its path, an
// engine plume and a marker on the ground at the target. It leaves one frame after the request.
#include "Battle/Bullets/BulletGrenade.h"
#include "engine/core/CompositeDisposable.h"

class BulletRocket : public BulletGrenade {
public:
    // Set by the template.
    engine::Transform* _rotator = nullptr;
    engine::ParticleSystem* _engineParticle = nullptr;
    engine::ParticleSystem* _targetRadiusPointParticle = nullptr;

    void Activate(engine::Transform* bulletSpawn, const glm::vec3& targetPosition, int damage,
                  const WeaponData::RarityCharacteristics& characteristics, float explosionRadius, float flightTime,
                  const engine::AnimationCurve& animationCurve) override;
    void UpdateTween(const glm::vec3& myPosition, const glm::vec3& targetPosition,
                     const engine::AnimationCurve& animationCurve, float flightTime) override;
    float CalculateExplosionRadius(float throwDistance) override;
    void ReturnToFactory() override;
    void OnDestroy() override;

private:
    void Launch(const glm::vec3& muzzle, const glm::quat& muzzleRotation, const glm::vec3& targetPosition, int damage,
                const WeaponData::RarityCharacteristics& characteristics, float radius, float flightTime,
                const engine::AnimationCurve& animationCurve);

    glm::vec3 _previousPosition{0.0f};
    engine::CompositeDisposable _disposable;
};
