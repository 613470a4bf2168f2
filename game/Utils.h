#pragma once
// Geometry and perception tests shared by the player's aiming, the bullets and the enemies.
#include "Battle/Enemy/EnemyState.h"
#include "SharedData.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <utility>
#include <vector>

namespace engine {
class Transform;
}

class Utils {
public:
    // Identity for a forward vector of (almost) no length.
    static glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up);
    static void ManualLookRotation(engine::Transform& transform, const glm::vec3& targetPoint, const glm::vec3& ownPoint);
    // A turn about the vertical only: 0 faces +z, growing toward +x.
    static glm::quat LookAtTargetY(const glm::vec3& targetPoint, const glm::vec3& ownPoint);
    // Whether an obstacle lies on the line from the point toward the target within the distance.
    static bool RaycastObstacleBetweenTargets(glm::vec3 point, glm::vec3 targetPoint, float distance,
                                              bool centerOffset);
    // Lines of sight that all start at one point (body centre to body centre), none much longer
    // than `reach`: the obstacles near the point are gathered once for all of them.
    static engine::RayFan ObstacleSightFrom(glm::vec3 point, float reach);
    // RaycastObstacleBetweenTargets with the centre offset, over a fan made for the same point.
    static bool RaycastObstacleBetweenTargets(engine::RayFan& sight, glm::vec3 point, glm::vec3 targetPoint,
                                              float distance);
    // Chase when the target is within the radius, inside the horizontal view cone and in clear
    // sight; the current state otherwise.
    static EnemyState SearchEnemy(const glm::vec3& ownPoint, const glm::vec3& targetPoint, EnemyState currentState,
                                  float searchRadius, const glm::vec3& ownForward, float fieldOfViewAngle);
    // The angle is the full cone in degrees; a target exactly on its edge is inside.
    static bool IsTargetInHorizontalFieldOfView(const glm::vec3& forward, const glm::vec3& toTarget, float angle);
    static bool IsTargetInFieldOfView(const glm::vec3& forward, const glm::vec3& toTarget, float angle);
    static bool IsTargetInRadiusAndFieldOfView(float distance, float radius, const glm::vec3& forward,
                                               const glm::vec3& toTarget, float angle);

    template <class Map, class Key, class Value>
    static Value GetValueOrDefault(const Map& map, const Key& key, const Value& defaultValue) {
        auto it = map.find(key);
        return it == map.end() ? defaultValue : it->second;
    }

    // Fisher-Yates with the game's random source.
    template <class T>
    static void ShuffleArrays(std::vector<T>& array) {
        int n = static_cast<int>(array.size());
        while (n > 1) {
            int k = engine::Random::Range(0, n);
            --n;
            std::swap(array[k], array[n]);
        }
    }

    // The ally alert over colliders on the enemy layer: at most ten colliders are considered,
    // in the order the query returns them; each one whose object carries a TEnemy and can see
    // the point is told that an ally was hurt nearby. Returns how many were told.
    // Who sees the point is settled for all of them first, then they are told in that order:
    // being told moves nothing and changes no obstacle, so every line of sight is the same
    // either way.
    template <class TEnemy>
    static int AlertEnemiesInRadius(const glm::vec3& point, float radius) {
        constexpr int MaxColliders = 10;
        engine::Collider* found[MaxColliders];
        int n = engine::Physics::OverlapSphereNonAlloc(point, radius, found, MaxColliders,
                                                       static_cast<uint32_t>(SharedData::EnemyLayerMask));
        engine::Handle<engine::Collider> colliders[MaxColliders];
        engine::Handle<TEnemy> enemies[MaxColliders];
        glm::vec3 positions[MaxColliders];
        for (int i = 0; i < n; ++i) {
            colliders[i] = engine::Handle<engine::Collider>(found[i]);
            if (!colliders[i]) continue;
            TEnemy* enemy = found[i]->gameObject().template GetComponent<TEnemy>();
            if (!enemy) continue;
            enemies[i] = engine::Handle<TEnemy>(enemy);
            positions[i] = found[i]->gameObject().transform().Position();
        }
        // A collider found may stand a little beyond the radius (the sphere touches its edge);
        // a line longer than the reach is cast the ordinary way.
        engine::RayFan sight = ObstacleSightFrom(point, radius + 2.0f);
        bool seen[MaxColliders] = {};
        for (int i = 0; i < n; ++i)
            if (enemies[i])
                seen[i] = !RaycastObstacleBetweenTargets(sight, point, positions[i], glm::distance(point, positions[i]));
        int alerted = 0;
        for (int i = 0; i < n; ++i) {
            TEnemy* enemy = seen[i] && colliders[i] ? enemies[i].Get() : nullptr;
            if (!enemy) continue;
            enemy->OnAllyDamagedInAggroRadius();
            ++alerted;
        }
        return alerted;
    }

#if __has_include("Battle/Enemy/EnemyController.h")
    // Wakes the enemies that can see a hurt enemy's position (the alert above for every enemy).
    static void DetectEnemiesInRadius(const glm::vec3& point, float radius);
#endif
};

#if __has_include("Battle/Enemy/EnemyController.h")
#include "Battle/Enemy/EnemyController.h"
inline void Utils::DetectEnemiesInRadius(const glm::vec3& point, float radius) {
    AlertEnemiesInRadius<EnemyController>(point, radius);
}
#endif
