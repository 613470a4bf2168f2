#pragma once
// Brings the boss of a boss sub-area (bosses come later: none is made for now).
#include "engine/core/Component.h"

class BossHealthBar;
class UIFactory;
namespace engine {
class Transform;
}

class BossSpawner : public engine::Component {
public:
    // The boss made at the spawn point, or null.
    engine::GameObject* CreateNewBoss(engine::Transform* spawnPosition, UIFactory* uiFactory);
    void IncrementBoss() {}
    // The current boss's health bar; null while there is none.
    class BossHealthBar* BossHealthBar() const { return nullptr; }
};
