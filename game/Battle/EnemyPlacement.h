#pragma once
// Where a sub-area's enemy stands when the sub-area is built, as the level data gives it.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"

struct EnemyPlacement {
    std::string kind;  // the enemy id: "Normal", "NormalMelee", "Fat", "Elite"
    glm::vec3 position{0.0f};
    std::vector<glm::vec3> patrolPoints;  // world space
    int keys = 0;                         // keys the enemy drops
    engine::Handle<engine::GameObject> enemy;  // the enemy made for it, if its template exists
};
