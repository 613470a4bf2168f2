/*
 * Turns an obstacle into an upright world-space prism: a convex footprint on the ground plane and
 * a height range. Volume projects the box corners, or an octagon around the capsule, onto that
 * plane and Hull keeps the outline. The y of each glm::vec2 holds world z.
 */
#include "engine/nav/NavMeshObstacle.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Positive when o, a, b turn left and zero when they are in line, so the `<= 0` tests in Hull drop
// duplicates and points along an edge.
float Cross(const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Convex hull on the ground plane (monotone chain), counter-clockwise.
std::vector<glm::vec2> Hull(std::vector<glm::vec2> pts) {
    std::sort(pts.begin(), pts.end(), [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (pts.size() < 3) return pts;
    std::vector<glm::vec2> h(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && Cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
        h[k++] = pts[i];
    }
    // Walks back for the other half of the outline; t stops it from popping points of the first
    // half.
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(h[k - 2], h[k - 1], pts[i - 1]) <= 0) --k;
        h[k++] = pts[i - 1];
    }
    // The walk ends on the starting point again, so the last entry is dropped. An unrotated box
    // gives eight points in four pairs and leaves four corners.
    h.resize(k - 1);
    return h;
}

}  // namespace

NavObstacleVolume NavMeshObstacle::Volume() const {
    Transform& t = const_cast<NavMeshObstacle*>(this)->transform();
    NavObstacleVolume v;
    std::vector<glm::vec2> pts;
    float minY = std::numeric_limits<float>::max(), maxY = -std::numeric_limits<float>::max();
    if (shape == Shape::Box) {
        for (int i = 0; i < 8; ++i) {
            // The bits of i pick the side on x, y and z: i = 5 gives +x, -y, +z.
            glm::vec3 local = center + glm::vec3((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f) * size;
            glm::vec3 w = t.TransformPoint(local);
            pts.emplace_back(w.x, w.z);
            minY = std::min(minY, w.y);
            maxY = std::max(maxY, w.y);
        }
    } else {
        glm::vec3 scale = glm::abs(t.LossyScale());
        float r = radius * std::max(scale.x, scale.z);
        // Never shorter than its own diameter: radius 0.5 and height 2 under scale (3, 1, 1) give
        // r = 1.5 and h = 3.
        float h = std::max(height * scale.y, 2.0f * r);
        glm::vec3 c = t.TransformPoint(center);
        for (int i = 0; i < 8; ++i) {
            // Steps of 45 degrees. The factor 1.0824 below is 1 / cos(22.5 degrees), which puts
            // the middle of each edge on the circle.
            float a = i * 0.78539816f;
            // The octagon's corners lie outside the circle so the octagon covers it.
            pts.emplace_back(c.x + std::cos(a) * r * 1.0824f, c.z + std::sin(a) * r * 1.0824f);
        }
        minY = c.y - h * 0.5f;
        maxY = c.y + h * 0.5f;
    }
    v.footprint = Hull(std::move(pts));
    v.minY = minY;
    v.maxY = maxY;
    return v;
}

}  // namespace engine
