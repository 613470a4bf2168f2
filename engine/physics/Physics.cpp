/*
 * Answers ray and overlap queries against the current scene's physics world and forwards layer and
 * gravity settings. Each query first goes through Ready, which finds the scene's physics service
 * and brings stale poses up to date, and reports nothing when there is no such service. The world
 * answers in shape ids, which are then turned into colliders through the service's owner table.
 * The gravity calls skip that sync, since they depend on no pose.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsScene.h"

#include <algorithm>

namespace engine {
namespace {

PhysicsScene* Ready() {
    PhysicsScene* ps = PhysicsScene::Current();
    if (ps) ps->SyncIfStale();
    return ps;
}

// The owner is looked up by shape id at the time of the query, so the hit carries a handle to the
// collider and not the id.
RaycastHit ToHit(PhysicsScene& ps, const RaycastHitData& d) {
    RaycastHit h;
    h.collider = Handle<Collider>(ps.ColliderOf(d.shape));
    h.point = d.point;
    h.normal = d.normal;
    h.distance = d.distance;
    return h;
}

// Shapes without a living owner are skipped and the rest packed together, so the result can be
// smaller than count. With owners A, none, B it stores A, B and returns 2.
int ToColliders(PhysicsScene& ps, const PhysicsShapeId* shapes, int count, Collider** results) {
    int stored = 0;
    for (int i = 0; i < count; ++i)
        if (Collider* c = ps.ColliderOf(shapes[i])) results[stored++] = c;
    return stored;
}

}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsScene* ps = Ready();
    return ps && ps->World().Raycast(origin, direction, maxDistance, layerMask, triggers, nullptr);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
    // Cleared before anything can fail, so a miss leaves no data from an earlier call in the
    // caller's hit.
    hit = RaycastHit{};
    PhysicsScene* ps = Ready();
    if (!ps) return false;
    RaycastHitData d;
    if (!ps->World().Raycast(origin, direction, maxDistance, layerMask, triggers, &d)) return false;
    hit = ToHit(*ps, d);
    return true;
}

int Physics::RaycastNonAlloc(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* results, int capacity,
                             float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
    PhysicsScene* ps = Ready();
    if (!ps || !results || capacity <= 0) return 0;
    // Hits pass through a fixed stack buffer, so one call returns at most 64 of them: a capacity
    // of 100 still asks for 64, a capacity of 10 asks for 10.
    constexpr int Chunk = 64;
    RaycastHitData data[Chunk];
    int n = ps->World().RaycastAll(origin, direction, maxDistance, data, std::min(capacity, Chunk), layerMask, triggers);
    for (int i = 0; i < n; ++i) results[i] = ToHit(*ps, data[i]);
    return n;
}

int Physics::OverlapSphereNonAlloc(const glm::vec3& center, float radius, Collider** results, int capacity,
                                   uint32_t layerMask, QueryTriggerInteraction triggers) {
    PhysicsScene* ps = Ready();
    if (!ps || !results || capacity <= 0) return 0;
    // Same scheme as the ray query, with at most 256 shapes per call.
    constexpr int Chunk = 256;
    PhysicsShapeId shapes[Chunk];
    int n = ps->World().OverlapSphere(center, radius, shapes, std::min(capacity, Chunk), layerMask, triggers);
    return ToColliders(*ps, shapes, n, results);
}

int Physics::OverlapBoxNonAlloc(const glm::vec3& center, const glm::vec3& halfExtents, Collider** results, int capacity,
                                const glm::quat& orientation, uint32_t layerMask, QueryTriggerInteraction triggers) {
    PhysicsScene* ps = Ready();
    if (!ps || !results || capacity <= 0) return 0;
    constexpr int Chunk = 256;
    PhysicsShapeId shapes[Chunk];
    int n = ps->World().OverlapBox(center, halfExtents, orientation, shapes, std::min(capacity, Chunk), layerMask,
                                   triggers);
    return ToColliders(*ps, shapes, n, results);
}

RayFan::RayFan(const glm::vec3& origin, float reach, uint32_t layerMask, QueryTriggerInteraction triggers) {
    _fan.origin = origin;
    _fan.reach = reach;
    _fan.layerMask = layerMask;
    _fan.triggers = triggers;
}

bool RayFan::Raycast(const glm::vec3& direction, float maxDistance) {
    PhysicsScene* ps = Ready();
    if (!ps) return false;
    // The gathered candidates belong to one world. On the first call, or when the current scene
    // has another world, the count is zeroed so that nothing gathered elsewhere is used.
    if (&ps->World() != _world) {
        _world = &ps->World();
        _fan.gathered = 0;
    }
    return _world->RaycastFan(_fan, direction, maxDistance);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    PhysicsLayers::SetCollision(layerA, layerB, !ignore);
}

// CanCollide is false for a layer outside 0..31, so such a pair reads as ignored here.
bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) { return !PhysicsLayers::CanCollide(layerA, layerB); }

glm::vec3 Physics::Gravity() {
    PhysicsScene* ps = PhysicsScene::Current();
    return ps ? ps->World().Gravity() : PhysicsScene::DefaultGravity();
}

// Sets the default as well as the live world, so scenes whose physics is created later start with
// the same gravity.
void Physics::SetGravity(const glm::vec3& gravity) {
    PhysicsScene::SetDefaultGravity(gravity);
    if (PhysicsScene* ps = PhysicsScene::Current()) ps->World().SetGravity(gravity);
}

void Physics::SyncTransforms() {
    if (PhysicsScene* ps = PhysicsScene::Current()) ps->SyncTransforms();
}

}  // namespace engine
