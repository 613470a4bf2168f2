#pragma once
// Keeps the world, area and sub-area indices, builds each sub-area and counts its kills.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

class BattleLevelManager : public engine::Component {
public:
    // The parent of every weapon's bullets; null before the battle scene is set up.
    static engine::Transform* BulletsParent();
    static void SetBulletsParent(engine::Transform* parent);
    static void ResetForTests();

    engine::Transform* _bulletsParent = nullptr;

private:
    static engine::Handle<engine::GameObject> s_bulletsParent;
};
