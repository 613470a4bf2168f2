/*
 * Checks and stores a sphere's radius and turns it into a shape for a given scale.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::SetRadius(float radius) {
    if (!(radius >= 0.0f) || !std::isfinite(radius)) {
        Log::Error("SphereCollider.SetRadius: radius {0} is not a valid size.", radius);
        return;
    }
    _radius = radius;
    ShapeChanged();
}

ShapeDesc SphereCollider::BuildShape(const glm::vec3& lossyScale) const {
    ShapeDesc d;
    d.type = ShapeType::Sphere;
    // Mirrored axes count by size: radius 0.5 with scale (-3, 1, 2) gives 1.5.
    glm::vec3 s = glm::abs(lossyScale);
    d.radius = _radius * std::max({s.x, s.y, s.z});
    return d;
}

}  // namespace engine
