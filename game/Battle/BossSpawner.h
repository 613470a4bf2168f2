#pragma once
// Brings the boss of a boss sub-area in the saved rotation (melee, shooter, teleporting), with its
// health-bar popup, and advances the rotation after a boss victory.
#include "ScriptableObject/Prefabs.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "UI/BossHealthBar.h"

class BossHealthBar;
class UIFactory;
namespace engine {
class Transform;
}

class BossSpawner : public engine::Component {
public:
    // The boss templates in BossType order.
    Prefabs _bossPrefabs{{"Boss/Melee", "Boss/Shooter", "Boss/Teleporting"}};

    // The boss made at the spawn point, or null.
    engine::GameObject* CreateNewBoss(engine::Transform* spawnPosition, UIFactory* uiFactory);
    void IncrementBoss();
    // The current boss's health bar; null while there is none.
    class BossHealthBar* BossHealthBar() const;

private:
    engine::Handle<class BossHealthBar> _bossHealthBoss;
};
