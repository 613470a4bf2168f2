#pragma once
#include <string>

// The values are saved in item records and the names are the inventory's save keys.
enum class ItemType {
    Head = 0,
    Torso = 1,
    Legs = 2,
    Gloves = 3,
    Vest = 4,
    Boots = 5,
    Pistol = 6,
    Shotgun = 7,
    Rifle = 8,
    Grenade = 9,
};

inline constexpr int ItemTypeCount = 10;

// The enumerator name; a value without a name gives its number.
std::string ToString(ItemType type);
bool IsValid(ItemType type);
