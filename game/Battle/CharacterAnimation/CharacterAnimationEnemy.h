#pragma once
// Enemies keep the controller their template carries and always count as holding a handgun, so
// that their aiming is never switched off.
#include "Battle/CharacterAnimation/CharacterAnimation.h"

class CharacterAnimationEnemy : public CharacterAnimation {
public:
    void SetAnimatorController(WeaponLayerAnimation) override { _currentLayer = WeaponLayerAnimation::Handgun; }
};
