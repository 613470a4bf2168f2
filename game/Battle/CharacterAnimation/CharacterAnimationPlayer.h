#pragma once
// The player's driver: every weapon kind has an animator controller of its own.
#include <memory>

#include "Battle/CharacterAnimation/CharacterAnimation.h"
#include "Battle/Weapons/BattleAnimators.h"

class CharacterAnimationPlayer : public CharacterAnimation {
public:
    std::shared_ptr<const BattleAnimators> _animators;

    void SetAnimatorController(WeaponLayerAnimation layerAnimation) override;
};
