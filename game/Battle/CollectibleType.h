#pragma once
#include <string>

// What a battle pickup gives.
enum class CollectibleType { Money = 0, Keys = 1, LootboxLvlUp = 2 };

inline constexpr int CollectibleTypeCount = 3;

// The enumerator name; a value without a name gives its number.
std::string ToString(CollectibleType type);
