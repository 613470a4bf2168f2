/*
 * Names a rarity and checks its range, so that a number read from outside can be tested before
 * use.
 */
#include "Item/Rarity.h"

std::string ToString(Rarity rarity) {
    switch (rarity) {
        case Rarity::White: return "White";
        case Rarity::Green: return "Green";
        case Rarity::Blue: return "Blue";
        case Rarity::Purple: return "Purple";
        case Rarity::Gold: return "Gold";
    }
    // A value of 7 matches no case and gives "7".
    return std::to_string(static_cast<int>(rarity));
}

bool IsValid(Rarity rarity) {
    int value = static_cast<int>(rarity);
    return value >= 0 && value < RarityCount;
}
