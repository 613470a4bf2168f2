/*
 * Plain record of one hit: the collider is kept as a handle, and the accessors look it up when
 * called.
 */
#pragma once
#include "engine/core/Object.h"

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Handle<Collider> collider;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;

    Collider* GetCollider() const;
    Rigidbody* GetRigidbody() const;
    Transform* GetTransform() const;
};

}  // namespace engine
