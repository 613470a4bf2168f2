#pragma once
#include "engine/core/Object.h"

#include <glm/vec3.hpp>

namespace engine {

class Collider;

struct ContactPoint {
    glm::vec3 point{0.0f};
    // Points from the other collider toward this one.
    glm::vec3 normal{0.0f};
    float separation = 0.0f;
    Handle<Collider> thisCollider;
    Handle<Collider> otherCollider;
};

}  // namespace engine
