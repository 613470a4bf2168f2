#pragma once
// The enemy templates "Enemy/<id>", one per type of data/enemies.json, built from primitives on
// the character rig, and the placement a sub-area gives each enemy it makes.
#include "Battle/Enemy/EnemyData.h"
#include "Battle/Enemy/EnemyState.h"
#include "Battle/EnemyPlacement.h"
#include "engine/core/Scene.h"

#include <glm/vec3.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class AnimatorController;
}
using EnemyAnimatorRef = std::shared_ptr<const engine::AnimatorController>;


class EnemyTemplates {
public:
    static constexpr const char* Prefix = "Enemy/";
    static constexpr const char* HangingKey = "Model/HangingKey";
    static constexpr float HealthBarHeight = 2.3f;  // times the rig scale, above the pivot

    // Reads the types and registers their templates (an unknown one falls back to Normal).
    static void Register(const std::string& enemiesJsonPath, EnemyAnimatorRef animator);
    static void RegisterTypes(EnemyAnimatorRef animator);
    static engine::GameObject* Build(engine::Scene& scene, engine::Transform* parent, const EnemyData& data,
                                     EnemyAnimatorRef animator);

    // Makes the enemy of a placement under the parent, a Normal (with an error naming the sub-area
    // and the id) for an unknown id; applies the placement before the enemy wakes.
    static engine::GameObject* Spawn(engine::Scene& scene, engine::Transform* parent, const EnemyPlacement& placement,
                                     const std::string& subAreaName);
    static void ApplyPlacement(engine::GameObject& enemy, const EnemyPlacement& placement);
};
