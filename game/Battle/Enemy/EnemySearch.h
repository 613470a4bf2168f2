#pragma once
// The player search shared by Idle and Patrol: every cooldown, a look within the radius and the
// view cone of the rotator, in clear line; nothing while the player character is dead.
#include "Battle/Enemy/EnemyBehaviourParts.h"
#include "Battle/Enemy/EnemyState.h"
#include "SharedData.h"
#include "Utils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

class EnemySearch {
public:
    static EnemyState Run(EnemyState state, float& timer, float cooldown, float radius, const EnemyPlayerRef& player,
                          const engine::Handle<engine::GameObject>& self, const engine::Handle<engine::GameObject>& rotator) {
        if (player.IsDead()) return state;
        timer -= engine::Time::DeltaTime();
        if (timer > 0.0f) return state;
        timer = cooldown;
        engine::GameObject* own = self.Get();
        if (!own) return state;
        engine::GameObject* r = rotator.Get();
        glm::vec3 forward = r ? r->transform().Forward() : own->transform().Forward();
        return Utils::SearchEnemy(own->transform().Position(), player.Position(), state, radius, forward,
                                  SharedData::FieldOfViewAngle);
    }
};
