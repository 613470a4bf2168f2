#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    // Total height including both caps; never less than the diameter.
    float Height() const { return _height; }
    void SetHeight(float height);
    // Axis of the capsule: 0 = x, 1 = y, 2 = z.
    int Direction() const { return _direction; }
    void SetDirection(int direction);
    ShapeDesc BuildShape(const glm::vec3& lossyScale) const override;

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

}  // namespace engine
