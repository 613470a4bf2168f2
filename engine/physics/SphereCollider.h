#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    // The largest axis of the scale scales the radius, so the sphere stays a sphere.
    ShapeDesc BuildShape(const glm::vec3& lossyScale) const override;

private:
    float _radius = 0.5f;
};

}  // namespace engine
