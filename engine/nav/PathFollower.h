#pragma once
// One agent walking the navigation mesh: plans a path, follows its corners at its speed and
// acceleration, stays on the mesh surface and arrives exactly at its destination. The agent
// component and the benchmarks drive it; it knows nothing of scene objects.
#include "engine/nav/NavMeshTypes.h"

#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <vector>

class dtPathCorridor;

namespace engine {

class NavMeshData;

struct NavAgentParams {
    float speed = 3.5f;
    float acceleration = 8.0f;
    float angularSpeed = 120.0f;  // degrees per second
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    bool autoBraking = true;
};

class PathFollower {
public:
    PathFollower();
    ~PathFollower();
    PathFollower(const PathFollower&) = delete;
    PathFollower& operator=(const PathFollower&) = delete;

    NavAgentParams params;

    // A new mesh: the agent is placed again where it stands and replans to its destination.
    void SetMesh(std::shared_ptr<const NavMeshData> mesh);
    const std::shared_ptr<const NavMeshData>& Mesh() const { return _mesh; }

    // Puts the agent on the nearest point of the mesh; false (and nothing changed) when the
    // point is too far from it.
    bool Place(const glm::vec3& position);
    void RemoveFromMesh();
    bool IsOnMesh() const { return _onMesh; }

    // False when the agent is off the mesh; the path is planned at the next step.
    bool SetDestination(const glm::vec3& destination);
    void ResetPath();
    bool IsStopped() const { return _stopped; }
    void SetStopped(bool stopped) { _stopped = stopped; }

    void Step(float dt);
    // Moves the agent along the surface by an offset (used to keep agents apart).
    void Nudge(const glm::vec3& offset);

    const glm::vec3& Position() const { return _position; }
    const glm::vec3& Velocity() const { return _velocity; }
    const glm::vec3& Destination() const { return _destination; }
    glm::quat Facing() const;
    void SetFacing(const glm::quat& rotation);
    // Along the path from the agent to the end of its path; 0 without a path.
    float RemainingDistance() const { return _remaining; }
    bool PathPending() const { return _pending; }
    bool HasPath() const { return _hasPath; }
    NavMeshPathStatus PathStatus() const { return _status; }
    // The corners still ahead, the agent's position first.
    void Corners(std::vector<glm::vec3>& out) const;

    // Pushes overlapping agents apart on the ground plane, half the overlap each.
    static void Separate(const std::vector<PathFollower*>& agents);

private:
    void Plan();
    int FindCorners(float* corners, unsigned char* flags, int max) const;

    std::shared_ptr<const NavMeshData> _mesh;
    std::unique_ptr<dtPathCorridor> _corridor;
    bool _onMesh = false;
    bool _pending = false;
    bool _hasPath = false;
    bool _stopped = false;
    NavMeshPathStatus _status = NavMeshPathStatus::PathInvalid;
    glm::vec3 _position{0.0f};
    glm::vec3 _velocity{0.0f};
    glm::vec3 _destination{0.0f};
    glm::vec3 _facing{0.0f, 0.0f, 1.0f};
    float _speed = 0.0f;
    float _remaining = 0.0f;
};

}  // namespace engine
