#pragma once
#include "engine/core/Component.h"

// Builds the sub-areas of a battle.
class BattleLevelManager : public engine::Component {
public:
    static inline engine::Handle<BattleLevelManager> Instance;
    // The parent of every projectile of the current sub-area.
    engine::Transform* BulletsParent() { return &transform(); }
};
