/*
 * Appends triangles and boxes to the vertex and index lists of a bake, and measures a finished
 * path. Both add methods take the vertex count first and offset their indices by it, so shapes can
 * follow one another in any order.
 */
#include "engine/nav/NavMeshTypes.h"

#include <glm/geometric.hpp>

namespace engine {

void NavMeshBuildInput::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    auto base = static_cast<uint32_t>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    indices.push_back(base);
    indices.push_back(base + 1);
    indices.push_back(base + 2);
}

// Bit 0 of a corner's number means +x, bit 1 +y and bit 2 +z, so corner 5 is +x, -y, +z. Callers
// must keep this order or the faces come out wrong.
void NavMeshBuildInput::AddBox(const glm::vec3 corners[8]) {
    auto base = static_cast<uint32_t>(vertices.size());
    for (int i = 0; i < 8; ++i) vertices.push_back(corners[i]);
    // Wound counter-clockwise seen from outside, so upward faces have upward normals.
    static const uint32_t faces[12][3] = {
        {2, 6, 7}, {2, 7, 3},  // +y
        {0, 1, 5}, {0, 5, 4},  // -y
        {1, 3, 7}, {1, 7, 5},  // +x
        {0, 4, 6}, {0, 6, 2},  // -x
        {4, 5, 7}, {4, 7, 6},  // +z
        {0, 2, 3}, {0, 3, 1},  // -z
    };
    for (const auto& f : faces)
        for (uint32_t v : f) indices.push_back(base + v);
}

// Zero for fewer than two corners. Corners (0,0,0), (3,0,0) and (3,0,4) give 3 + 4 = 7.
float NavMeshPath::Length() const {
    float length = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
    return length;
}

}  // namespace engine
