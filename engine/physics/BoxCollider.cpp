/*
 * Checks a box's size and combines it with the object's scale into half extents.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Log.h"

#include <cmath>

namespace engine {

void BoxCollider::SetSize(const glm::vec3& size) {
    if (!(size.x >= 0.0f && size.y >= 0.0f && size.z >= 0.0f)) {
        Log::Error("BoxCollider.SetSize: size ({0}, {1}, {2}) has a negative or invalid side.", size.x, size.y, size.z);
        return;
    }
    _size = size;
    ShapeChanged();
}

ShapeDesc BoxCollider::BuildShape(const glm::vec3& lossyScale) const {
    ShapeDesc d;
    d.type = ShapeType::Box;
    // A mirrored scale still gives positive extents: side 2 at scale -3 becomes 3.
    d.halfExtents = glm::abs(_size * lossyScale) * 0.5f;
    return d;
}

}  // namespace engine
