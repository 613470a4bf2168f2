#pragma once
// A lobbed grenade: flies one jump arc to the target over a time that grows with the distance,
// over a landing ring, and blasts everything on its target layers within a radius that grows
// with the distance too.
#include "Battle/Bullets/BulletBase.h"
#include "Battle/Weapons/WeaponData.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Tween.h"

namespace engine {
class ParticleSystem;
class TrailRenderer;
class Transform;
}  // namespace engine

class BulletGrenade : public BulletBase {
public:
    // Set by the template.
    engine::ParticleSystem* _radiusParticleSystem = nullptr;
    engine::TrailRenderer* _trail = nullptr;

    float minThrowDistance = 3.0f;
    float maxThrowDistance = 8.0f;
    float minThrowTime = 0.75f;
    float maxThrowTime = 2.0f;
    float explosionRadius = 2.0f;
    float minExplosionRadius = 1.0f;
    float maxExplosionRadius = 2.0f;
    float throwHeightMultiplier = 0.5f;
    int _maxEnemyColliders = 10;
    int iDamageableLayerMask = 0;

    void Initialize(BulletFactory* factory, ItemType type) override;
    virtual void Activate(engine::Transform* bulletSpawn, const glm::vec3& targetPosition, int damage,
                          const WeaponData::RarityCharacteristics& characteristics, float explosionRadius,
                          float flightTime, const engine::AnimationCurve& animationCurve);
    virtual void UpdateTween(const glm::vec3& myPosition, const glm::vec3& targetPosition,
                             const engine::AnimationCurve& animationCurve, float flightTime);
    virtual float CalculateExplosionRadius(float throwDistance);
    void OnDestroy() override;

    // Where the throw stands between the shortest (0) and the longest (1) one. A range that does
    // not reach past the shortest throw counts as the longest throw.
    float ThrowFraction(float throwDistance) const;
    float FlightTime(float throwDistance) const;
    float ExplosionRadius() const { return explosionRadius; }
    bool InFlight() const { return updateTween.IsActive(); }

protected:
    void Explode(const glm::vec3& explosionPoint);
    // Steps 1 to 3 of the blast: the overlap, one roll and one heal, the damage to each target.
    void Blast(const glm::vec3& point, float radius);
    // The throw distance with the bounds the weapon gave, never clamped between reversed bounds.
    float ClampedThrowDistance(float distance) const;
    // The ring lies on the ground below the landing point, sized to the blast.
    void ShowLandingRing(float flightTime, const glm::vec3& targetPosition);

    engine::Tween updateTween;
};
