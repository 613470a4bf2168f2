/*
 * Turns pairs of points into rotations and decides who can see whom. SearchEnemy chains the tests:
 * distance, then the flattened view cone, then a ray against the obstacle layer. Rays run singly
 * or through a fan prepared by ObstacleSightFrom, which starts at the point raised by the centre
 * offset.
 */
#include "Utils.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

glm::quat Utils::LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    // The squared length is compared, so 1e-10 stands for a length of 1e-5.
    if (glm::dot(forward, forward) < 1e-10f) return glm::quat(1, 0, 0, 0);
    return engine::LookRotation(forward, up);
}

void Utils::ManualLookRotation(engine::Transform& transform, const glm::vec3& targetPoint, const glm::vec3& ownPoint) {
    transform.SetLocalRotation(LookRotation(targetPoint - ownPoint, glm::vec3(0, 1, 0)));
}

glm::quat Utils::LookAtTargetY(const glm::vec3& targetPoint, const glm::vec3& ownPoint) {
    // With x first and z second, a target straight along +x gives atan2(1, 0), a 90 degree turn.
    // Coincident points give 0.
    float angle = std::atan2(targetPoint.x - ownPoint.x, targetPoint.z - ownPoint.z);
    return glm::angleAxis(angle, glm::vec3(0, 1, 0));
}

bool Utils::RaycastObstacleBetweenTargets(glm::vec3 point, glm::vec3 targetPoint, float distance, bool centerOffset) {
    if (centerOffset) {
        point += SharedData::CenterOffset;
        targetPoint += SharedData::CenterOffset;
    }
    glm::vec3 direction = targetPoint - point;
    float length = glm::length(direction);
    direction = length > 1e-5f ? direction / length : glm::vec3(0.0f);
    return engine::Physics::Raycast(point, direction, distance, static_cast<uint32_t>(SharedData::ObstacleLayerMask));
}

engine::RayFan Utils::ObstacleSightFrom(glm::vec3 point, float reach) {
    point += SharedData::CenterOffset;
    return engine::RayFan(point, reach, static_cast<uint32_t>(SharedData::ObstacleLayerMask));
}

bool Utils::RaycastObstacleBetweenTargets(engine::RayFan& sight, glm::vec3 point, glm::vec3 targetPoint,
                                          float distance) {
    point += SharedData::CenterOffset;
    targetPoint += SharedData::CenterOffset;
    glm::vec3 direction = targetPoint - point;
    float length = glm::length(direction);
    direction = length > 1e-5f ? direction / length : glm::vec3(0.0f);
    // Exact comparison works because ObstacleSightFrom adds the same offset to the same point;
    // another start falls back to a single ray.
    if (point != sight.Origin())
        return engine::Physics::Raycast(point, direction, distance, static_cast<uint32_t>(SharedData::ObstacleLayerMask));
    return sight.Raycast(direction, distance);
}

EnemyState Utils::SearchEnemy(const glm::vec3& ownPoint, const glm::vec3& targetPoint, EnemyState currentState,
                              float searchRadius, const glm::vec3& ownForward, float fieldOfViewAngle) {
    float distance = glm::distance(ownPoint, targetPoint);
    // A failed test hands back the current state, so an enemy already chasing is not demoted here.
    if (distance > searchRadius) return currentState;
    if (!IsTargetInHorizontalFieldOfView(ownForward, targetPoint - ownPoint, fieldOfViewAngle)) return currentState;
    if (RaycastObstacleBetweenTargets(ownPoint, targetPoint, distance, true)) return currentState;
    return EnemyState::Chase;
}

namespace {

float AngleDegrees(const glm::vec3& a, const glm::vec3& b) {
    float p = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (p < 1e-15f) return 0.0f;
    // Rounding can push the quotient just past 1, where acos gives NaN and the cone tests would
    // fail; the clamp prevents that.
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / p, -1.0f, 1.0f)));
}

}  // namespace

bool Utils::IsTargetInHorizontalFieldOfView(const glm::vec3& forward, const glm::vec3& toTarget, float angle) {
    // A target straight above flattens to a zero vector, which AngleDegrees rates as 0 degrees, so
    // it is inside. With an angle of 90, targets up to 45 degrees to either side pass.
    glm::vec3 a(forward.x, 0.0f, forward.z);
    glm::vec3 b(toTarget.x, 0.0f, toTarget.z);
    return AngleDegrees(a, b) <= angle * 0.5f;
}

bool Utils::IsTargetInFieldOfView(const glm::vec3& forward, const glm::vec3& toTarget, float angle) {
    return AngleDegrees(forward, toTarget) <= angle * 0.5f;
}

bool Utils::IsTargetInRadiusAndFieldOfView(float distance, float radius, const glm::vec3& forward,
                                           const glm::vec3& toTarget, float angle) {
    return distance <= radius && IsTargetInHorizontalFieldOfView(forward, toTarget, angle);
}
