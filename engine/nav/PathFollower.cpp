/*
 * Moves one agent over a Detour navigation mesh by way of a path corridor. Place must succeed
 * first, since it seeds the corridor with the polygon the agent stands on. SetDestination mostly
 * just marks a request, which the next Step turns into a polygon path through Plan before walking
 * along its corners. Step and Nudge both move through the corridor, so _position stays on the
 * surface and the corridor's first polygon stays the one under the agent. Separate works on a
 * whole group after its members have stepped.
 */
#include "engine/nav/PathFollower.h"

#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshDetour.h"

#include <DetourCommon.h>
#include <DetourPathCorridor.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Capacity of both the corridor and the buffer Plan searches into, so a planned path never exceeds
// what the corridor can hold.
constexpr int MaxPathPolys = 256;
constexpr int MaxCorners = 16;

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

glm::vec3 Vec(const float* p) { return glm::vec3(p[0], p[1], p[2]); }

}  // namespace

PathFollower::PathFollower() : _corridor(std::make_unique<dtPathCorridor>()) { _corridor->init(MaxPathPolys); }

PathFollower::~PathFollower() = default;

// The old state is read first because Place clears the path flags. _destination survives, so
// setting _pending again is enough to replan on the new mesh. An agent that was off the old mesh
// stays off.
void PathFollower::SetMesh(std::shared_ptr<const NavMeshData> mesh) {
    bool wasOn = _onMesh;
    bool hadPath = _hasPath || _pending;
    _mesh = std::move(mesh);
    _onMesh = false;
    _hasPath = false;
    _pending = false;
    _status = NavMeshPathStatus::PathInvalid;
    if (wasOn && _mesh && Place(_position) && hadPath) _pending = true;
}

bool PathFollower::Place(const glm::vec3& position) {
    if (!_mesh || !Finite(position)) return false;
    NavMeshDetour& d = _mesh->Detour();
    glm::vec3 ext = _mesh->SnapExtents();
    dtPolyRef ref = 0;
    glm::vec3 nearest;
    // Detour reports success with a zero reference when no polygon is in range, so both are
    // checked.
    if (dtStatusFailed(d.query->findNearestPoly(&position.x, &ext.x, &d.filter, &ref, &nearest.x)) || !ref) return false;
    glm::vec3 gap = glm::abs(nearest - position);
    // The search accepts polygons whose bounds touch the box, so the nearest point itself can
    // still lie outside it. Nothing has been changed up to here, which keeps a failed call free of
    // side effects.
    if (gap.x > ext.x || gap.y > ext.y || gap.z > ext.z) return false;
    _corridor->reset(ref, &nearest.x);
    _position = nearest;
    _velocity = glm::vec3(0.0f);
    _speed = 0.0f;
    _onMesh = true;
    _hasPath = false;
    _pending = false;
    _remaining = 0.0f;
    _status = NavMeshPathStatus::PathInvalid;
    return true;
}

// Keeps the mesh and the last position, but Step, Nudge and SetDestination do nothing until Place
// succeeds again.
void PathFollower::RemoveFromMesh() {
    _onMesh = false;
    _hasPath = false;
    _pending = false;
    _velocity = glm::vec3(0.0f);
    _speed = 0.0f;
    _remaining = 0.0f;
}

bool PathFollower::SetDestination(const glm::vec3& destination) {
    if (!_onMesh || !_mesh || !Finite(destination)) return false;
    // Setting the same destination again while its path is in use costs nothing; without a path
    // the request goes through and is searched again.
    if (_hasPath && !_pending && destination == _destination) return true;
    _destination = destination;
    // A target that stays on the polygon the path already ends on needs no new search.
    if (_hasPath && !_pending && _status == NavMeshPathStatus::PathComplete) {
        NavMeshDetour& d = _mesh->Detour();
        glm::vec3 ext = _mesh->SnapExtents();
        dtPolyRef ref = 0;
        glm::vec3 nearest;
        if (dtStatusSucceed(d.query->findNearestPoly(&destination.x, &ext.x, &d.filter, &ref, &nearest.x)) &&
            ref == _corridor->getLastPoly()) {
            _corridor->moveTargetPosition(&nearest.x, d.query, &d.filter);
            return true;
        }
    }
    // The old path, if there is one, stays marked until the next Step plans, so several calls
    // between two steps cost one search.
    _pending = true;
    return true;
}

void PathFollower::ResetPath() {
    _hasPath = false;
    _pending = false;
    _remaining = 0.0f;
    _status = NavMeshPathStatus::PathInvalid;
    // Shrinks the corridor to the polygon under the agent, so it can still be nudged and planned
    // from.
    if (_onMesh) _corridor->reset(_corridor->getFirstPoly(), &_position.x);
}

void PathFollower::Plan() {
    _pending = false;
    NavMeshDetour& d = _mesh->Detour();
    glm::vec3 ext = _mesh->SnapExtents();
    dtPolyRef eref = 0;
    glm::vec3 epos;
    if (dtStatusFailed(d.query->findNearestPoly(&_destination.x, &ext.x, &d.filter, &eref, &epos.x)) || !eref) {
        _hasPath = false;
        _status = NavMeshPathStatus::PathInvalid;
        _remaining = 0.0f;
        return;
    }
    dtPolyRef polys[MaxPathPolys];
    int npolys = 0;
    dtStatus status = d.query->findPath(_corridor->getFirstPoly(), eref, &_position.x, &epos.x, &d.filter, polys,
                                        &npolys, MaxPathPolys);
    if (dtStatusFailed(status) || npolys == 0) {
        _hasPath = false;
        _status = NavMeshPathStatus::PathInvalid;
        _remaining = 0.0f;
        return;
    }
    // A path cut off at MaxPathPolys need not carry the partial flag, so the last polygon is
    // compared as well.
    bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[npolys - 1] != eref;
    glm::vec3 target = epos;
    // The destination is out of reach, so the walk ends at the point of the last polygon closest
    // to it.
    if (partial) d.query->closestPointOnPoly(polys[npolys - 1], &epos.x, &target.x, nullptr);
    _corridor->setCorridor(&target.x, polys, npolys);
    _hasPath = true;
    _status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
}

// max must not exceed MaxCorners, the size of the local polygon buffer, and corners needs three
// floats for each corner. Needs a mesh and a placed agent.
int PathFollower::FindCorners(float* corners, unsigned char* flags, int max) const {
    NavMeshDetour& d = _mesh->Detour();
    dtPolyRef polys[MaxCorners];
    return _corridor->findCorners(corners, flags, polys, max, d.query, &d.filter);
}

void PathFollower::Corners(std::vector<glm::vec3>& out) const {
    out.clear();
    if (!_onMesh) return;
    out.push_back(_position);
    if (!_hasPath) return;
    float corners[MaxCorners * 3];
    unsigned char flags[MaxCorners];
    int n = FindCorners(corners, flags, MaxCorners);
    for (int i = 0; i < n; ++i) out.push_back(Vec(corners + i * 3));
}

void PathFollower::Step(float dt) {
    // Written as a negation so a NaN dt is turned away along with zero and negative ones; the
    // velocity below divides by dt.
    if (!_onMesh || !_mesh || !(dt > 0.0f)) {
        _velocity = glm::vec3(0.0f);
        return;
    }
    if (_pending) Plan();
    if (!_hasPath) {
        _speed = 0.0f;
        _velocity = glm::vec3(0.0f);
        return;
    }
    NavMeshDetour& d = _mesh->Detour();
    float corners[MaxCorners * 3];
    unsigned char flags[MaxCorners];
    int n = FindCorners(corners, flags, MaxCorners);
    glm::vec3 target = Vec(_corridor->getTarget());
    // Remaining distance along the corners; past the last corner found, straight to the target.
    float remaining = 0.0f;
    glm::vec3 prev = _position;
    for (int i = 0; i < n; ++i) {
        glm::vec3 c = Vec(corners + i * 3);
        remaining += glm::distance(prev, c);
        prev = c;
    }
    // The end flag is missing when the path has more corners than the buffer holds, so the rest is
    // estimated as a straight line and can come out too short.
    if (n == 0 || !(flags[n - 1] & DT_STRAIGHTPATH_END)) remaining += glm::distance(prev, target);
    float gap = remaining - std::max(0.0f, params.stoppingDistance);

    float desired = _stopped ? 0.0f : std::max(0.0f, params.speed);
    // Highest speed from which the agent can still brake within the gap, from v² = 2·a·d. With
    // acceleration 8 and 0.25 left this allows 2; with 1 left it allows 4, so a speed of 3.5 is
    // not yet reduced.
    if (params.autoBraking && params.acceleration > 0.0f)
        desired = std::min(desired, std::sqrt(2.0f * params.acceleration * std::max(gap, 0.0f)));
    float accel = std::max(0.0f, params.acceleration);
    if (_speed < desired) _speed = std::min(desired, _speed + accel * dt);
    else _speed = std::max(desired, _speed - accel * dt);

    // Already within the stopping distance: the agent halts at once, without slowing down over
    // further steps.
    if (gap <= 0.0f) {
        _speed = 0.0f;
        _velocity = glm::vec3(0.0f);
        _remaining = remaining;
        return;
    }
    float budget = _speed * dt;
    if (budget <= 0.0f) {
        _velocity = glm::vec3(0.0f);
        _remaining = remaining;
        return;
    }
    bool arriving = budget >= gap;
    float walk = arriving ? gap : budget;
    glm::vec3 next = _position;
    prev = _position;
    float left = walk;
    bool placed = false;
    for (int i = 0; i < n && !placed; ++i) {
        glm::vec3 c = Vec(corners + i * 3);
        float seg = glm::distance(prev, c);
        // Uses up the walk leg by leg. With 5 to walk and corners 3 away and then 4 further, the
        // first leg leaves 2, so the agent ends halfway along the second. The seg test avoids
        // dividing by zero on repeated corners.
        if (left <= seg && seg > 0.0f) {
            next = prev + (c - prev) * (left / seg);
            placed = true;
        } else {
            left -= seg;
            prev = c;
            next = c;
        }
    }
    if (!placed && left > 0.0f) {
        float seg = glm::distance(prev, target);
        next = seg > left ? prev + (target - prev) * (left / seg) : target;
    }
    // Takes the target itself, so rounding in the leg sums cannot leave the agent just short of
    // it.
    if (arriving && params.stoppingDistance <= 0.0f) next = target;

    glm::vec3 before = _position;
    // The corridor may end the move somewhere other than next, for instance at a mesh border, so
    // the position is read back from it.
    if (_corridor->movePosition(&next.x, d.query, &d.filter)) _position = Vec(_corridor->getPos());
    // The corridor keeps the agent on the surface; at the end it stands exactly on the target.
    if (arriving && params.stoppingDistance <= 0.0f && glm::distance(_position, target) < 0.05f) {
        _position = target;
        // Position and target of the corridor now coincide, so the next step finds no distance
        // left and stands still.
        _corridor->reset(_corridor->getFirstPoly(), &target.x);
    }
    // Taken from the distance really covered, so an agent held back by a border reports less than
    // _speed.
    _velocity = (_position - before) / dt;
    _remaining = std::max(0.0f, remaining - glm::distance(before, _position));
    // The arriving step reports zero velocity although the agent moved, which also leaves the
    // facing below unchanged.
    if (arriving) {
        _speed = 0.0f;
        _velocity = glm::vec3(0.0f);
        _remaining = std::max(0.0f, std::min(_remaining, params.stoppingDistance));
    }

    glm::vec3 flat(_velocity.x, 0.0f, _velocity.z);
    float len = glm::length(flat);
    if (len > 1e-5f) {
        glm::vec3 want = flat / len;
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN.
        float angle = std::acos(std::clamp(glm::dot(_facing, want), -1.0f, 1.0f));
        float maxTurn = glm::radians(std::max(0.0f, params.angularSpeed)) * dt;
        if (angle <= maxTurn || angle < 1e-6f) {
            _facing = want;
        } else {
            float side = _facing.x * want.z - _facing.z * want.x;
            float turn = side >= 0.0f ? -maxTurn : maxTurn;
            float c = std::cos(turn), s = std::sin(turn);
            _facing = glm::normalize(glm::vec3(_facing.x * c - _facing.z * s, 0.0f, _facing.x * s + _facing.z * c));
        }
    }
}

// Leaves velocity, speed and remaining distance alone, so being pushed does not look like walking.
// Works without a path too, since Place gives the corridor one polygon.
void PathFollower::Nudge(const glm::vec3& offset) {
    if (!_onMesh || !_mesh || !Finite(offset)) return;
    NavMeshDetour& d = _mesh->Detour();
    glm::vec3 next = _position + offset;
    if (_corridor->movePosition(&next.x, d.query, &d.filter)) _position = Vec(_corridor->getPos());
}

// Builds the basis from right, up and forward, which relies on _facing being horizontal and of
// unit length. Facing +z gives the identity rotation.
glm::quat PathFollower::Facing() const {
    return glm::quat_cast(glm::mat3(glm::cross(glm::vec3(0, 1, 0), _facing), glm::vec3(0, 1, 0), _facing));
}

void PathFollower::SetFacing(const glm::quat& rotation) {
    glm::vec3 f = rotation * glm::vec3(0, 0, 1);
    f.y = 0.0f;
    // Looking straight up or down leaves no ground direction, so the old facing is kept.
    if (glm::length(f) > 1e-5f) _facing = glm::normalize(f);
}

void PathFollower::Separate(const std::vector<PathFollower*>& agents) {
    const size_t n = agents.size();
    if (n < 2) return;
    // Pushes are summed over all pairs before anyone moves, so each overlap is measured from the
    // same positions.
    std::vector<glm::vec3> push(n, glm::vec3(0.0f));
    for (size_t i = 0; i < n; ++i) {
        PathFollower* a = agents[i];
        if (!a->_onMesh) continue;
        for (size_t j = i + 1; j < n; ++j) {
            PathFollower* b = agents[j];
            if (!b->_onMesh) continue;
            glm::vec3 delta = b->_position - a->_position;
            // Agents further apart in height than the taller one, such as on two floors, do not
            // push each other.
            if (std::abs(delta.y) > std::max(a->params.height, b->params.height)) continue;
            delta.y = 0.0f;
            float reach = a->params.radius + b->params.radius;
            float dist2 = glm::dot(delta, delta);
            if (dist2 >= reach * reach) continue;
            float dist = std::sqrt(dist2);
            // Agents on the same spot part along a fixed direction chosen by their order.
            glm::vec3 dir = dist > 1e-5f ? delta / dist : glm::vec3(1.0f, 0.0f, 0.0f);
            // Two agents of radius 0.5 standing 0.8 apart overlap by 0.2, so each is pushed 0.1.
            float half = (reach - dist) * 0.5f;
            push[i] -= dir * half;
            push[j] += dir * half;
        }
    }
    for (size_t i = 0; i < n; ++i)
        if (push[i] != glm::vec3(0.0f)) agents[i]->Nudge(push[i]);
}

}  // namespace engine
