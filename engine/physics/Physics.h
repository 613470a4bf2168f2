#pragma once
// Queries and settings over the physics world of the current scene.
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

#include <glm/gtc/quaternion.hpp>

#include <limits>

namespace engine {

class Collider;

class Physics {
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;

    // Any hit within the distance.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = Infinity,
                        uint32_t layerMask = AllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    // The closest hit.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, uint32_t layerMask = AllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    // Hits by distance into the caller's buffer; returns how many were stored.
    static int RaycastNonAlloc(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* results, int capacity,
                               float maxDistance = Infinity, uint32_t layerMask = AllLayers,
                               QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    // Colliders touching the volume into the caller's buffer, in creation order of the colliders'
    // shapes; returns how many were stored.
    static int OverlapSphereNonAlloc(const glm::vec3& center, float radius, Collider** results, int capacity,
                                     uint32_t layerMask = AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static int OverlapBoxNonAlloc(const glm::vec3& center, const glm::vec3& halfExtents, Collider** results,
                                  int capacity, const glm::quat& orientation = glm::quat(1, 0, 0, 0),
                                  uint32_t layerMask = AllLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static glm::vec3 Gravity();
    static void SetGravity(const glm::vec3& gravity);
    // Brings every collider and body to its transform's pose now rather than at the next step.
    static void SyncTransforms();
};

// Rays from one point, each no longer than `reach`, against one mask and trigger rule (the sight
// lines of an alert, say): the objects that can answer them are gathered once, so each ray costs
// a few bounds tests instead of a walk of the broad phase. Every answer is Physics::Raycast's with
// the same origin and arguments, also after the world has changed between two rays.
class RayFan {
public:
    RayFan(const glm::vec3& origin, float reach, uint32_t layerMask = Physics::AllLayers,
           QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    const glm::vec3& Origin() const { return _fan.origin; }
    // Any hit within the distance, as Physics::Raycast(Origin(), direction, maxDistance, ...).
    bool Raycast(const glm::vec3& direction, float maxDistance);

private:
    PhysicsWorld::RayFan _fan;
    PhysicsWorld* _world = nullptr;
};

}  // namespace engine
