#include "Battle/CharacterAnimation/WeaponLayerAnimation.h"

namespace {
// Indexed by enumerator value: the order must match the enum, and the 6 in both functions must
// match the number of names.
const char* const kNames[] = {"Base", "Handgun", "Shotgun", "Rifle", "Grenade", "Melee"};
}

std::string ToString(WeaponLayerAnimation animation) {
    int v = int(animation);
    return v >= 0 && v < 6 ? kNames[v] : std::to_string(v);
}

std::optional<WeaponLayerAnimation> WeaponLayerAnimationFromName(std::string_view name) {
    for (int i = 0; i < 6; ++i)
        if (name == kNames[i]) return WeaponLayerAnimation(i);
    return std::nullopt;
}
