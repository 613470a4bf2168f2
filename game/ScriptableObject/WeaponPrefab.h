#pragma once
#include <string>

#include "Battle/CharacterAnimation/WeaponLayerAnimation.h"

// One skin of a weapon kind: the templates of the weapon in battle and in the lobby preview, and
// the animation set the character uses while holding it.
struct WeaponPrefab {
    std::string battle;
    std::string empty;
    WeaponLayerAnimation animation = WeaponLayerAnimation::Base;
};
