#pragma once
// Stand-in for the player character's root component: what enemies read of it.
#include "Battle/Player/PlayerHealth.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <glm/vec3.hpp>

class PlayerController : public engine::Component {
public:
    static inline engine::Handle<PlayerController> Instance;

    void Init() { Instance = engine::Handle<PlayerController>(this); }
    bool IsPlayerDead() const { return !_health.Get() || _health->IsDead(); }
    glm::vec3 Position() const { return transform().Position(); }
    PlayerHealth* Health() const { return _health.Get(); }

    engine::Handle<PlayerHealth> _health;
};
