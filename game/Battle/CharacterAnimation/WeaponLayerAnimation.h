#pragma once
#include <optional>
#include <string>
#include <string_view>

// The animation set a character uses while holding a weapon.
enum class WeaponLayerAnimation { Base = 0, Handgun = 1, Shotgun = 2, Rifle = 3, Grenade = 4, Melee = 5 };

// The enumerator name; a value without a name gives its number.
std::string ToString(WeaponLayerAnimation animation);
std::optional<WeaponLayerAnimation> WeaponLayerAnimationFromName(std::string_view name);
