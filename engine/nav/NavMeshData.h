#pragma once
// A baked navigation mesh and the queries over it. Main thread only: the queries share one
// Detour query object.
#include "engine/nav/NavMeshTypes.h"

#include <memory>

namespace engine {

struct NavMeshDetour;

class NavMeshData {
public:
    NavMeshData(std::unique_ptr<NavMeshDetour> detour, const NavMeshBuildSettings& settings, int polygonCount);
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    // The nearest point of the mesh within maxDistance (a true distance, not a box).
    bool SamplePosition(const glm::vec3& point, float maxDistance, NavMeshHit& hit) const;
    // A path between two points near the mesh. A path that cannot reach the end goes to the
    // nearest reachable point and is partial. False (and an invalid path) when either point is
    // too far from the mesh.
    bool CalculatePath(const glm::vec3& start, const glm::vec3& end, NavMeshPath& path) const;
    // A point of the mesh reachable from the centre whose horizontal distance from it lies in
    // [minRadius, maxRadius]; points outside are rejected and drawn again, at most maxTries times.
    bool FindRandomPointInRing(const glm::vec3& center, float minRadius, float maxRadius, glm::vec3& result,
                               int maxTries = 30) const;

    int PolygonCount() const { return _polygonCount; }
    const NavMeshBuildSettings& Settings() const { return _settings; }
    // How far from the mesh a path end or agent may be and still be snapped onto it.
    glm::vec3 SnapExtents() const;

    NavMeshDetour& Detour() const { return *_detour; }

private:
    std::unique_ptr<NavMeshDetour> _detour;
    NavMeshBuildSettings _settings;
    int _polygonCount;
};

}  // namespace engine
