#pragma once
// The animator controller of each weapon layer animation, Base..Melee in that order.
#include <memory>
#include <string>
#include <vector>

#include "Battle/CharacterAnimation/WeaponLayerAnimation.h"
#include "engine/anim/AnimatorController.h"

class BattleAnimators {
public:
    static constexpr int LayerAnimationCount = 6;

    std::vector<std::shared_ptr<const engine::AnimatorController>> _animatorControllers;

    // The controller of the layer animation clamped to 0..5; entry 0 when the list is shorter.
    // Null only for an empty list.
    std::shared_ptr<const engine::AnimatorController> Get(WeaponLayerAnimation layerAnimation) const;

    // {"controllers": ["anim/character.json", ...]}, paths relative to the data folder. A list that
    // is not six long, or a controller that cannot be read, is logged.
    static std::shared_ptr<BattleAnimators> Load(const std::string& dataDir);

    // The game's asset, loaded with the scene; null before.
    static std::shared_ptr<const BattleAnimators> Current;
    static void ResetForTests() { Current.reset(); }
};
