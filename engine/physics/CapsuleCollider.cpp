/*
 * Validates capsule settings and builds the scaled shape from them; an accepted change is passed
 * on through ShapeChanged.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
    // The negated comparison also rejects NaN.
    if (!(radius >= 0.0f) || !std::isfinite(radius)) {
        Log::Error("CapsuleCollider.SetRadius: radius {0} is not a valid size.", radius);
        return;
    }
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!(height >= 0.0f) || !std::isfinite(height)) {
        Log::Error("CapsuleCollider.SetHeight: height {0} is not a valid size.", height);
        return;
    }
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    if (direction < 0 || direction > 2) {
        Log::Error("CapsuleCollider.SetDirection: direction {0} is not 0, 1 or 2.", direction);
        return;
    }
    _direction = direction;
    ShapeChanged();
}

ShapeDesc CapsuleCollider::BuildShape(const glm::vec3& lossyScale) const {
    ShapeDesc d;
    d.type = ShapeType::Capsule;
    d.direction = _direction;
    glm::vec3 s = glm::abs(lossyScale);
    float along = s[_direction];
    // A capsule has one radius, so the larger of the two cross scales wins; for direction 1 these
    // are z and x.
    float across = std::max(s[(_direction + 1) % 3], s[(_direction + 2) % 3]);
    d.radius = _radius * across;
    // Radius 0.5 and height 2 at scale (3, 1, 1) give radius 1.5 and height 3, a sphere.
    d.height = std::max(_height * along, 2.0f * d.radius);
    return d;
}

}  // namespace engine
