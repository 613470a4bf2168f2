#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    // Full size in the object's own space.
    const glm::vec3& Size() const { return _size; }
    void SetSize(const glm::vec3& size);
    ShapeDesc BuildShape(const glm::vec3& lossyScale) const override;

private:
    glm::vec3 _size{1.0f};
};

}  // namespace engine
