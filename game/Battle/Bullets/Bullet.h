#pragma once
// The straight bullet of pistols, rifles, shotguns and sniper rifles: launched one frame after the
// request, it flies along its own axis at a constant speed until it touches something or reaches
// its reach, shortened at launch to the first obstacle ahead.
#include <cstdint>

#include <glm/vec3.hpp>

#include "Battle/Bullets/BulletBase.h"
#include "Battle/Weapons/WeaponData.h"
#include "engine/core/CompositeDisposable.h"

namespace engine {
class ParticleSystem;
class TrailRenderer;
class Transform;
}  // namespace engine

class Bullet : public BulletBase {
public:
    // Set by the template.
    engine::ParticleSystem* _particle = nullptr;  // on the bullet or a child
    engine::TrailRenderer* _trail = nullptr;

    virtual void Activate(engine::Transform* bulletSpawn, const glm::vec3& targetPoint, int damage,
                          const WeaponData::RarityCharacteristics& characteristics, bool randomZOffset);
    void ReturnToFactory() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDestroy() override;

    // Taken for a shot and not yet back in its pool: contacts count and a return is accepted.
    bool InFlight() const { return _inFlight; }
    float MaxDistance() const { return _maxDistance; }
    float DistanceTraveled() const { return _distanceTraveled; }
    // One frame of flight: along the bullet's own axis, back to the pool at the end of its reach.
    void FlightStep();

protected:
    void Launch(const glm::vec3& muzzle, const glm::vec3& targetPoint, int damage,
                const WeaponData::RarityCharacteristics& characteristics, bool randomZOffset);

    float _speed = 0.0f;
    float _maxDistance = 0.0f;
    float _distanceTraveled = 0.0f;
    engine::CompositeDisposable _disposable;
    bool _inFlight = false;
};
