/*
 * Holds the settings and the body list of the bulk rigid-body calls. Writing a field changes no
 * body by itself: the values reach the bodies when Awake or ApplyAll pushes them. The Set methods
 * work the other way, acting on the bodies at once and leaving the fields alone, so a later
 * ApplyAll puts the stored interpolation, collision mode, kinematic and gravity values back.
 */
#pragma once
// Bulk settings and forces over the rigid bodies of an object and its active descendants.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"

#include <string>
#include <vector>

namespace Drask::Global::System {

class RigidbodyArrayOperations : public engine::Component {
public:
    static inline const std::string RefreshComponentsMethodTitle = "Refresh Components";
    static inline const std::string ApplyMethodTitle = "Apply";

    engine::RigidbodyInterpolation rigidbodyInterpolation = engine::RigidbodyInterpolation::None;
    engine::CollisionDetectionMode collisionDetectionMode = engine::CollisionDetectionMode::Discrete;
    bool kinematic = false;
    bool useGravity = true;
    // The two solver counts are pushed from Awake only, and only with this switch on; ApplyAll
    // does not send them.
    bool applySolverIterations = false;
    int32_t solverIterations = 6;
    int32_t solverVelocityIterations = 1;
    // Guards the mass step of ApplyAll; a direct call of AffectMassWithMultiplier uses the two
    // values below whatever this says.
    bool applyMassSettings = false;
    float totalMass = 60.0f;
    float massMultiplier = 1.0f;
    bool unfreezeAllRigidbodies = false;
    bool refreshOnAwake = false;
    // Needs a filled list by then, from refreshOnAwake or an earlier SetRigidbodies, or Awake
    // throws.
    bool applyOnAwake = false;

    // This only reserves room; the list stays empty until a refresh or SetRigidbodies fills it.
    RigidbodyArrayOperations() { rigidbodies.reserve(16); }

    const std::vector<engine::Handle<engine::Rigidbody>>& Rigidbodies() const { return rigidbodies; }
    void SetRigidbodies(const std::vector<engine::Rigidbody*>& bodies);

    // Rebuilds the list from this object's active hierarchy; bodies added to it later are left out
    // until the next call.
    void RefreshComponents();
    // Throws with "Rigidbodies list is empty! Try to refresh components." on an empty list.
    void ApplyAll();
    void AddForce(const glm::vec3& direction, float force, engine::ForceMode forceMode);
    void AddExplosionForce(float force, const glm::vec3& position, float radius, float upwardsMultiplier,
                           engine::ForceMode forceMode);
    // A negative count raises an argument-out-of-range error for "count" before anything changes.
    void SetSolverIterations(int count);
    void SetVelocitySolverIterations(int count);
    void SetKinematic(bool status);
    void EnableKinematic() { SetKinematic(true); }
    void DisableKinematic() { SetKinematic(false); }
    void SetGravity(bool status);
    void EnableGravity() { SetGravity(true); }
    void DisableGravity() { SetGravity(false); }
    void SetInterpolation(engine::RigidbodyInterpolation interpolation);
    void Interpolate() { SetInterpolation(engine::RigidbodyInterpolation::Interpolate); }
    void Extrapolate() { SetInterpolation(engine::RigidbodyInterpolation::Extrapolate); }
    void DisableInterpolation() { SetInterpolation(engine::RigidbodyInterpolation::None); }
    void SetCollisionDetectionMode(engine::CollisionDetectionMode detectionMode);
    void SetDiscreteMode() { SetCollisionDetectionMode(engine::CollisionDetectionMode::Discrete); }
    void SetContinuousMode() { SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous); }
    void SetContinuousDynamicMode() { SetCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousDynamic); }
    void SetContinuousSpeculativeMode() { SetCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousSpeculative); }
    // Shares totalMass evenly, times massMultiplier; nothing on an empty list.
    void AffectMassWithMultiplier();
    void UnfreezeAll();

    void Awake() override;

protected:
    // Called once the new body list is in place, so an override may read it.
    virtual void OnRefresh() {}
    virtual void OnApply() {}

    std::vector<engine::Handle<engine::Rigidbody>> rigidbodies;
};

}  // namespace Drask::Global::System
