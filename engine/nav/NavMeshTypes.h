#pragma once
// Value types of the navigation layer. No Recast or Detour types here.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace engine {

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;
    float agentMaxSlope = 45.0f;  // degrees
    float cellSize = 0.3f;
    float cellHeight = 0.2f;
    float minRegionArea = 2.0f;   // square world units; smaller islands are dropped
    float mergeRegionArea = 20.0f;
    float maxEdgeLength = 12.0f;
    float maxSimplificationError = 1.3f;
    float detailSampleDistance = 6.0f;  // in cells
    float detailSampleMaxError = 1.0f;  // in cells of height
};

// A solid the agents may neither enter nor stand on: a convex footprint on the ground plane
// (x, z, in order around it) raised from minY to maxY.
struct NavObstacleVolume {
    std::vector<glm::vec2> footprint;
    float minY = 0.0f;
    float maxY = 0.0f;
};

// World-space triangle soup plus the volumes to carve out of it.
struct NavMeshBuildInput {
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices;  // three per triangle
    std::vector<NavObstacleVolume> obstacles;

    void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
    // The 12 triangles of a box given by its 8 corners (bit 0 = +x, bit 1 = +y, bit 2 = +z).
    void AddBox(const glm::vec3 corners[8]);
    size_t TriangleCount() const { return indices.size() / 3; }
};

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

struct NavMeshPath {
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    std::vector<glm::vec3> corners;  // start, turning points, end
    float Length() const;
    void Clear() {
        status = NavMeshPathStatus::PathInvalid;
        corners.clear();
    }
};

struct NavMeshHit {
    bool hit = false;
    glm::vec3 position{0.0f};
    float distance = 0.0f;
};

}  // namespace engine
