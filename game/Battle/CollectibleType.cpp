/*
 * Turns a pickup type into text; an out-of-range value such as 7 leaves the switch and gives "7".
 */
#include "Battle/CollectibleType.h"

std::string ToString(CollectibleType type) {
    switch (type) {
        case CollectibleType::Money: return "Money";
        case CollectibleType::Keys: return "Keys";
        case CollectibleType::LootboxLvlUp: return "LootboxLvlUp";
    }
    return std::to_string(int(type));
}
