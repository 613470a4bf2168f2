/*
 * Couples a path follower to the object's transform. Enabling registers the agent with the
 * NavScene and places it on the mesh; BeforeStep then takes over moves made from outside, and
 * AfterStep writes the follower's result back. _writtenVersion remembers the transform version of
 * the agent's last write, which is how outside moves are told from its own. Most calls check _nav
 * first and give a neutral answer when it is null.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavScene.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {
// NaN fails the first comparison, so it is refused too. On refusal the setters keep the old value;
// zero is accepted.
bool NonNegative(float v, const char* method, const char* what) {
    if (v >= 0.0f && std::isfinite(v)) return true;
    Log::Error("NavMeshAgent.{0}: {1} {2} is negative or not finite.", method, what, v);
    return false;
}
}  // namespace

void NavMeshAgent::SetSpeed(float speed) {
    if (NonNegative(speed, "SetSpeed", "speed")) _follower.params.speed = speed;
}
void NavMeshAgent::SetAcceleration(float acceleration) {
    if (NonNegative(acceleration, "SetAcceleration", "acceleration")) _follower.params.acceleration = acceleration;
}
void NavMeshAgent::SetAngularSpeed(float degreesPerSecond) {
    if (NonNegative(degreesPerSecond, "SetAngularSpeed", "angular speed")) _follower.params.angularSpeed = degreesPerSecond;
}
void NavMeshAgent::SetStoppingDistance(float distance) {
    if (NonNegative(distance, "SetStoppingDistance", "distance")) _follower.params.stoppingDistance = distance;
}
void NavMeshAgent::SetRadius(float radius) {
    if (NonNegative(radius, "SetRadius", "radius")) _follower.params.radius = radius;
}
void NavMeshAgent::SetHeight(float height) {
    if (NonNegative(height, "SetHeight", "height")) _follower.params.height = height;
}

bool NavMeshAgent::SetDestination(const glm::vec3& destination) {
    if (!_nav) return false;
    return _follower.SetDestination(destination);
}

glm::vec3 NavMeshAgent::Destination() const { return _follower.Destination(); }

void NavMeshAgent::ResetPath() {
    if (_nav) _follower.ResetPath();
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    if (_nav) _follower.SetStopped(stopped);
}

float NavMeshAgent::RemainingDistance() const {
    if (!_nav || !_follower.IsOnMesh()) return 0.0f;
    // A first path still being sought gives infinity, so that a test against the stopping distance
    // does not take the agent as arrived. With an old path, its distance is given meanwhile.
    if (_follower.PathPending() && !_follower.HasPath()) return std::numeric_limits<float>::infinity();
    return _follower.RemainingDistance();
}

bool NavMeshAgent::PathPending() const { return _nav && _follower.IsOnMesh() && _follower.PathPending(); }
bool NavMeshAgent::HasPath() const { return _nav && _follower.IsOnMesh() && _follower.HasPath(); }

NavMeshPathStatus NavMeshAgent::PathStatus() const {
    return _nav && _follower.IsOnMesh() ? _follower.PathStatus() : NavMeshPathStatus::PathInvalid;
}

glm::vec3 NavMeshAgent::Velocity() const { return _nav ? _follower.Velocity() : glm::vec3(0.0f); }

glm::vec3 NavMeshAgent::NextPosition() const {
    return _nav && _follower.IsOnMesh() ? _follower.Position() : const_cast<NavMeshAgent*>(this)->transform().Position();
}

bool NavMeshAgent::IsOnNavMesh() const { return _nav && _follower.IsOnMesh(); }

bool NavMeshAgent::Warp(const glm::vec3& position) {
    if (!_nav) return false;
    // Take up a mesh replaced since the last placement, so the point is looked for on the current
    // one.
    if (_follower.Mesh() != _nav->Mesh()) _follower.SetMesh(_nav->Mesh());
    if (!_follower.Place(position)) return false;
    if (_updatePosition) {
        transform().SetPosition(_follower.Position());
        // Marks the write as the agent's own, or BeforeStep would place it again.
        _writtenVersion = transform().Version();
    }
    return true;
}

bool NavMeshAgent::CalculatePath(const glm::vec3& target, NavMeshPath& path) const {
    path.Clear();
    if (!_nav || !_follower.IsOnMesh() || !_follower.Mesh()) return false;
    // The path starts at the simulated position, which can differ from the object's when the agent
    // does not update it.
    return _follower.Mesh()->CalculatePath(_follower.Position(), target, path);
}

void NavMeshAgent::BeforeStep() {
    // Someone moved the object: the agent goes where it was put, keeping its destination.
    if (!_updatePosition || !_follower.IsOnMesh() || transform().Version() == _writtenVersion) return;
    // Read before Place, so the destination can be requested again afterwards.
    bool hadPath = _follower.HasPath() || _follower.PathPending();
    glm::vec3 destination = _follower.Destination();
    if (_follower.Place(transform().Position()) && hadPath) _follower.SetDestination(destination);
    // Stored even if Place failed, so one move is tried once.
    _writtenVersion = transform().Version();
}

void NavMeshAgent::AfterStep() {
    if (!_follower.IsOnMesh()) return;
    if (_updatePosition) transform().SetPosition(_follower.Position());
    // A standing agent has no direction of travel, so it keeps its rotation.
    if (_updateRotation && glm::length(_follower.Velocity()) > 1e-5f) transform().SetRotation(_follower.Facing());
    _writtenVersion = transform().Version();
}

void NavMeshAgent::OnEnable() {
    NavScene& nav = NavScene::Of(GetScene());
    // Comes before Warp, which refuses while _nav is null.
    nav.Register(*this);
    _follower.SetMesh(nav.Mesh());
    _follower.SetFacing(transform().Rotation());
    if (nav.Mesh()) Warp(transform().Position());
}

void NavMeshAgent::OnDisable() {
    if (_nav) _nav->Unregister(*this);
    _follower.RemoveFromMesh();
}

void NavMeshAgent::OnDestroy() {
    if (_nav) _nav->Unregister(*this);
}

}  // namespace engine
