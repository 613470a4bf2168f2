#pragma once
// An agent on the scene's navigation mesh. Every call is harmless while the agent is disabled or
// off the mesh: queries answer as for an agent without a path and requests are refused.
#include "engine/core/Component.h"
#include "engine/nav/PathFollower.h"

namespace engine {

class NavScene;

class NavMeshAgent : public Component {
public:
    float Speed() const { return _follower.params.speed; }
    void SetSpeed(float speed);
    float Acceleration() const { return _follower.params.acceleration; }
    void SetAcceleration(float acceleration);
    float AngularSpeed() const { return _follower.params.angularSpeed; }
    void SetAngularSpeed(float degreesPerSecond);
    float StoppingDistance() const { return _follower.params.stoppingDistance; }
    void SetStoppingDistance(float distance);
    bool AutoBraking() const { return _follower.params.autoBraking; }
    void SetAutoBraking(bool braking) { _follower.params.autoBraking = braking; }
    float Radius() const { return _follower.params.radius; }
    void SetRadius(float radius);
    float Height() const { return _follower.params.height; }
    void SetHeight(float height);
    // Whether the agent moves and turns its object; off, it only simulates (NextPosition).
    bool UpdatePosition() const { return _updatePosition; }
    void SetUpdatePosition(bool update) { _updatePosition = update; }
    bool UpdateRotation() const { return _updateRotation; }
    void SetUpdateRotation(bool update) { _updateRotation = update; }

    bool SetDestination(const glm::vec3& destination);
    glm::vec3 Destination() const;
    void ResetPath();
    bool IsStopped() const { return _follower.IsStopped(); }
    void SetIsStopped(bool stopped);
    // Infinity while a first path is still pending; 0 without a path.
    float RemainingDistance() const;
    bool PathPending() const;
    bool HasPath() const;
    NavMeshPathStatus PathStatus() const;
    glm::vec3 Velocity() const;
    // The simulated position, whether or not it moves the object.
    glm::vec3 NextPosition() const;
    bool IsOnNavMesh() const;
    // Puts the agent on the mesh at the nearest point to `position` (and the object there when
    // it updates its position); false, changing nothing, when that is too far from the mesh.
    bool Warp(const glm::vec3& position);
    bool CalculatePath(const glm::vec3& target, NavMeshPath& path) const;

    PathFollower& Follower() { return _follower; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class NavScene;
    void BeforeStep();
    void AfterStep();

    PathFollower _follower;
    NavScene* _nav = nullptr;
    bool _updatePosition = true;
    bool _updateRotation = true;
    uint64_t _writtenVersion = ~0ull;
};

}  // namespace engine
