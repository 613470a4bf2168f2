#pragma once
#include <string>

// Saved in item records as its number; the rarity factor of the formulas is the value plus one.
enum class Rarity {
    White = 0,
    Green = 1,
    Blue = 2,
    Purple = 3,
    Gold = 4,
};

inline constexpr int RarityCount = 5;

// The enumerator name; a value without a name gives its number.
std::string ToString(Rarity rarity);
bool IsValid(Rarity rarity);
