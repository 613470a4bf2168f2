/*
 * Turns an item type into its text and tells whether a number cast to the enum is one of the known
 * types.
 */
#include "Item/ItemType.h"

std::string ToString(ItemType type) {
    switch (type) {
        case ItemType::Head: return "Head";
        case ItemType::Torso: return "Torso";
        case ItemType::Legs: return "Legs";
        case ItemType::Gloves: return "Gloves";
        case ItemType::Vest: return "Vest";
        case ItemType::Boots: return "Boots";
        case ItemType::Pistol: return "Pistol";
        case ItemType::Shotgun: return "Shotgun";
        case ItemType::Rifle: return "Rifle";
        case ItemType::Grenade: return "Grenade";
    }
    // Reached when a cast number matches no enumerator: 12 gives "12", so a log line still shows
    // the bad value.
    return std::to_string(static_cast<int>(type));
}

bool IsValid(ItemType type) {
    int value = static_cast<int>(type);
    return value >= 0 && value < ItemTypeCount;
}
