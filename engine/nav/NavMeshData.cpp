/*
 * Answers nearest-point, path and random-point queries through one Detour query object that they
 * all share. Each query resets its output, rejects bad input where it checks for it, snaps its
 * points to polygons with findNearestPoly and then works on polygon references. SnapExtents sizes
 * the search box for path ends and ring centres, while SamplePosition takes its range from the
 * caller.
 */
#include "engine/nav/NavMeshData.h"

#include "engine/core/Random.h"
#include "engine/nav/NavMeshDetour.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Sizes the stack arrays for both the polygon corridor and the corners. A route through more
// polygons is cut at its far end, so it no longer ends on the goal polygon and counts as partial.
constexpr int MaxPathPolys = 256;
constexpr int MaxRingPolys = 512;

// The slack of 1e-4 keeps a point exactly on the box face from being lost to float rounding.
bool WithinBox(const glm::vec3& a, const glm::vec3& b, const glm::vec3& ext) {
    glm::vec3 d = glm::abs(a - b);
    return d.x <= ext.x + 1e-4f && d.y <= ext.y + 1e-4f && d.z <= ext.z + 1e-4f;
}

// Height is left out so that a slope does not change which points count as inside the ring.
float HorizontalDistance(const glm::vec3& a, const glm::vec3& b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

NavMeshData::NavMeshData(std::unique_ptr<NavMeshDetour> detour, const NavMeshBuildSettings& settings, int polygonCount)
    : _detour(std::move(detour)), _settings(settings), _polygonCount(polygonCount) {}

// Defined here because the unique_ptr needs the complete NavMeshDetour to delete it, and the
// header only declares that type.
NavMeshData::~NavMeshData() = default;

glm::vec3 NavMeshData::SnapExtents() const {
    // Twice the radius, but at least one unit: a radius of 0.8 searches 1.6 to each side, a radius
    // of 0.3 searches 1.
    float across = std::max(1.0f, _settings.agentRadius * 2.0f);
    return glm::vec3(across, std::max(1.0f, _settings.agentHeight), across);
}

bool NavMeshData::SamplePosition(const glm::vec3& point, float maxDistance, NavMeshHit& hit) const {
    hit = NavMeshHit{};
    // The negated comparison also turns away a NaN distance, which `maxDistance < 0` would let
    // through.
    if (!(maxDistance >= 0.0f) || !std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
        return false;
    float ext[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    glm::vec3 nearest;
    if (dtStatusFailed(_detour->query->findNearestPoly(&point.x, ext, &_detour->filter, &ref, &nearest.x)) || !ref)
        return false;
    // Detour may hand back a point outside its search box: only a true distance counts.
    float d = glm::distance(nearest, point);
    // A corner of the search box is farther off than its faces: with maxDistance 2 it lies about
    // 3.46 away.
    if (d > maxDistance) return false;
    hit.hit = true;
    hit.position = nearest;
    hit.distance = d;
    return true;
}

bool NavMeshData::CalculatePath(const glm::vec3& start, const glm::vec3& end, NavMeshPath& path) const {
    path.Clear();
    glm::vec3 ext = SnapExtents();
    dtNavMeshQuery& q = *_detour->query;
    const dtQueryFilter* filter = &_detour->filter;
    dtPolyRef sref = 0, eref = 0;
    glm::vec3 spos, epos;
    // Detour reports success with a zero reference when the box holds no polygon, so the status
    // alone is not enough.
    if (dtStatusFailed(q.findNearestPoly(&start.x, &ext.x, filter, &sref, &spos.x)) || !sref ||
        !WithinBox(spos, start, ext))
        return false;
    if (dtStatusFailed(q.findNearestPoly(&end.x, &ext.x, filter, &eref, &epos.x)) || !eref || !WithinBox(epos, end, ext))
        return false;
    dtPolyRef polys[MaxPathPolys];
    int npolys = 0;
    dtStatus status = q.findPath(sref, eref, &spos.x, &epos.x, filter, polys, &npolys, MaxPathPolys);
    if (dtStatusFailed(status) || npolys == 0) return false;
    // Detour flags a goal it could not reach; comparing the last polygon also catches a corridor
    // cut short by the array size.
    bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[npolys - 1] != eref;
    glm::vec3 target = epos;
    // The goal lies off a partial corridor, so the path ends at the point of the last polygon
    // closest to it.
    if (partial) q.closestPointOnPoly(polys[npolys - 1], &epos.x, &target.x, nullptr);
    float straight[MaxPathPolys * 3];
    int nstraight = 0;
    // Pulls the corridor tight into corner points, three floats each, from the snapped start to
    // the target.
    q.findStraightPath(&spos.x, &target.x, polys, npolys, straight, nullptr, nullptr, &nstraight, MaxPathPolys);
    if (nstraight == 0) return false;
    path.corners.reserve(nstraight);
    for (int i = 0; i < nstraight; ++i) path.corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

bool NavMeshData::FindRandomPointInRing(const glm::vec3& center, float minRadius, float maxRadius, glm::vec3& result,
                                        int maxTries) const {
    result = glm::vec3(0.0f);
    if (!(maxRadius > 0.0f) || !(minRadius >= 0.0f) || minRadius > maxRadius || maxTries <= 0) return false;
    dtNavMeshQuery& q = *_detour->query;
    const dtQueryFilter* filter = &_detour->filter;
    glm::vec3 ext = SnapExtents();
    dtPolyRef sref = 0;
    glm::vec3 spos;
    if (dtStatusFailed(q.findNearestPoly(&center.x, &ext.x, filter, &sref, &spos.x)) || !sref) return false;
    // The polygons reachable from the centre without leaving the circle.
    dtPolyRef reachable[MaxRingPolys];
    int nreachable = 0;
    q.findPolysAroundCircle(sref, &spos.x, maxRadius, filter, reachable, nullptr, nullptr, &nreachable, MaxRingPolys);
    if (nreachable == 0) return false;
    // Sorted once so that each try below can look up its polygon with a binary search.
    std::sort(reachable, reachable + nreachable);
    // Detour's own random point around a circle lands mostly outside it on large polygons: draw
    // uniformly in the ring instead, snap, and keep only reachable points still inside the ring.
    float heightExt[3] = {_settings.cellSize * 2.0f, _settings.agentHeight, _settings.cellSize * 2.0f};
    for (int i = 0; i < maxTries; ++i) {
        float angle = Random::Range(0.0f, 6.2831853f);
        // Area grows with the square of the radius, so the square is drawn evenly and its root
        // taken. For a ring from 0 to 10, a draw of 25 gives radius 5, and a quarter of the points
        // fall within it.
        float r = std::sqrt(Random::Range(minRadius * minRadius, maxRadius * maxRadius));
        glm::vec3 p(spos.x + std::cos(angle) * r, spos.y, spos.z + std::sin(angle) * r);
        dtPolyRef ref = 0;
        glm::vec3 snapped;
        if (dtStatusFailed(q.findNearestPoly(&p.x, heightExt, filter, &ref, &snapped.x)) || !ref) continue;
        // Ground that is near but cut off from the centre, such as the far side of a wall, is
        // refused here.
        if (!std::binary_search(reachable, reachable + nreachable, ref)) continue;
        // Snapping can move the point sideways, so the ring is tested again, measured from the
        // snapped centre and not from the one passed in.
        float d = HorizontalDistance(snapped, spos);
        if (d < minRadius || d > maxRadius) continue;
        result = snapped;
        return true;
    }
    return false;
}

}  // namespace engine
