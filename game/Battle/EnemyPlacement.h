#pragma once
// Where a sub-area's enemy stands when the sub-area is built, as the level data gives it.
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "Battle/Enemy/EnemyState.h"
#include "engine/core/GameObject.h"

struct EnemyPlacement {
    std::string kind;  // the enemy id: "Normal", "NormalMelee", "Fat", "Elite"
    glm::vec3 position{0.0f};
    std::vector<glm::vec3> patrolPoints;  // world space
    int keys = 0;                         // keys the enemy drops
    std::optional<float> facing;          // yaw in degrees, on the model; none faces -z
    EnemyState state = EnemyState::Idle;  // Idle or Patrol
    bool pingPong = false;                // the route is walked back and forth
    engine::Handle<engine::GameObject> enemy;  // the enemy made for it, if its template exists
};
