/*
 * Applies one setting or one force to a whole list of rigid bodies. Awake can refill the list,
 * push the solver counts and apply the stored settings, in that order. The setters and force calls
 * loop over the same list of handles and pass over a handle whose Get() gives null. A subclass
 * joins in through OnRefresh, after the list is filled, and OnApply, after the body settings.
 */
#include "Battle/Enemy/RigidbodyArrayOperations.h"
#include "Battle/Enemy/ActiveDescendants.h"

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"

#include <stdexcept>

namespace Drask::Global::System {

void RigidbodyArrayOperations::Awake() {
    // The refresh has to come first: on an empty list the solver setters below do nothing and
    // ApplyAll throws.
    if (refreshOnAwake) RefreshComponents();
    if (applySolverIterations) {
        SetSolverIterations(solverIterations);
        SetVelocitySolverIterations(solverVelocityIterations);
    }
    if (applyOnAwake) ApplyAll();
}

// Replaces the list without calling OnRefresh, so what a subclass gathered itself, such as the
// joints of RagdollOperations, stays as it was.
void RigidbodyArrayOperations::SetRigidbodies(const std::vector<engine::Rigidbody*>& bodies) {
    rigidbodies.clear();
    for (auto* b : bodies) rigidbodies.emplace_back(b);
}

void RigidbodyArrayOperations::RefreshComponents() {
    SetRigidbodies(ActiveDescendants::Find<engine::Rigidbody>(gameObject()));
    OnRefresh();
}

void RigidbodyArrayOperations::ApplyAll() {
    // The test counts handles, not live bodies, so a list of handles that all give null gets past
    // it and the setters then change nothing.
    if (rigidbodies.empty()) {
        engine::Log::Error("Rigidbodies list is empty! Try to refresh components.");
        throw std::runtime_error("Rigidbodies list is empty! Try to refresh components.");
    }
    SetInterpolation(rigidbodyInterpolation);
    SetCollisionDetectionMode(collisionDetectionMode);
    SetKinematic(kinematic);
    SetGravity(useGravity);
    if (applyMassSettings) AffectMassWithMultiplier();
    if (unfreezeAllRigidbodies) UnfreezeAll();
    OnApply();
}

// The direction is not normalised, so its length scales the force, and each body gets the full
// amount, not a share of it.
void RigidbodyArrayOperations::AddForce(const glm::vec3& direction, float force, engine::ForceMode forceMode) {
    for (auto& h : rigidbodies)
        if (auto* b = h.Get()) b->AddForce(direction * force, forceMode);
}

void RigidbodyArrayOperations::AddExplosionForce(float force, const glm::vec3& position, float radius,
                                                 float upwardsMultiplier, engine::ForceMode forceMode) {
    for (auto& h : rigidbodies)
        if (auto* b = h.Get()) b->AddExplosionForce(force, position, radius, upwardsMultiplier, forceMode);
}

void RigidbodyArrayOperations::SetSolverIterations(int count) {
    if (count < 0) {
        engine::Log::Error("RigidbodyArrayOperations.SetSolverIterations.count {0} - ArgumentOutOfRangeException", count);
        throw engine::ArgumentOutOfRange("count");
    }
    for (auto& h : rigidbodies)
        if (auto* b = h.Get()) b->SetSolverIterations(count);
}

void RigidbodyArrayOperations::SetVelocitySolverIterations(int count) {
    if (count < 0) {
        engine::Log::Error("RigidbodyArrayOperations.SetVelocitySolverIterations.count {0} - ArgumentOutOfRangeException",
                           count);
        throw engine::ArgumentOutOfRange("count");
    }
    for (auto& h : rigidbodies)
        if (auto* b = h.Get()) b->SetSolverVelocityIterations(count);
}

void RigidbodyArrayOperations::SetKinematic(bool status) {
    for (auto& h : rigidbodies)
        if (auto* b = h.Get()) b->SetIsKinematic(status);
}

void RigidbodyArrayOperations::SetGravity(bool status) {
    for (auto& h : rigidbodies)
        if (auto* b = h.Get()) b->SetUseGravity(status);
}

void RigidbodyArrayOperations::SetInterpolation(engine::RigidbodyInterpolation interpolation) {
    for (auto& h : rigidbodies)
        if (auto* b = h.Get()) b->SetInterpolation(interpolation);
}

void RigidbodyArrayOperations::SetCollisionDetectionMode(engine::CollisionDetectionMode detectionMode) {
    for (auto& h : rigidbodies)
        if (auto* b = h.Get()) b->SetCollisionDetectionMode(detectionMode);
}

void RigidbodyArrayOperations::AffectMassWithMultiplier() {
    if (rigidbodies.empty()) return;
    // With the default 60 and 1, twelve bodies get 5 each; a multiplier of 2 makes that 10. A
    // handle that gives null still counts in the size, so its share goes to no one.
    float mass = totalMass / static_cast<float>(rigidbodies.size()) * massMultiplier;
    for (auto& h : rigidbodies)
        if (auto* b = h.Get()) b->SetMass(mass);
}

void RigidbodyArrayOperations::UnfreezeAll() {
    for (auto& h : rigidbodies)
        if (auto* b = h.Get()) b->SetConstraints(engine::RigidbodyConstraintsNone);
}

}  // namespace Drask::Global::System
