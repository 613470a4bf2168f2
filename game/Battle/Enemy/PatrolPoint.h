#pragma once
#include <glm/vec3.hpp>

// One point of an enemy's patrol route, in world space.
struct PatrolPoint {
    glm::vec3 position{0.0f};
    PatrolPoint() = default;
    explicit PatrolPoint(const glm::vec3& p) : position(p) {}
};
