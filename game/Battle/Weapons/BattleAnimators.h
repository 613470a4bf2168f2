#pragma once
// One animator controller per weapon layer animation, indexed Base..Melee.
#include <memory>
#include <vector>

#include "Battle/CharacterAnimation/WeaponLayerAnimation.h"
#include "engine/anim/AnimatorController.h"

class BattleAnimators {
public:
    std::vector<std::shared_ptr<const engine::AnimatorController>> _animatorControllers;

    std::shared_ptr<const engine::AnimatorController> Get(WeaponLayerAnimation layerAnimation) const {
        if (_animatorControllers.empty()) return nullptr;
        int i = int(layerAnimation);
        if (i < 0) i = 0;
        if (i >= int(_animatorControllers.size())) i = int(_animatorControllers.size()) - 1;
        return _animatorControllers[size_t(i)];
    }
};
