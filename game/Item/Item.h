#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "Item/AdditionalAttributes.h"
#include "Item/ItemStats.h"
#include "Item/ItemType.h"
#include "Item/Rarity.h"

// One gear item. Its stats are rolled once, in the constructor; nothing changes them afterwards.
// Members named like their types are declared with the global qualifier so the names keep one
// meaning inside the class.
class Item {
public:
    ItemType Type = ItemType::Head;
    ::Rarity Rarity = ::Rarity::White;
    // The chest level the item was rolled at; 0 marks an inventory cell's placeholder.
    int Level = 0;
    int SkinId = 0;
    ItemStats Stats;
    // Set by the item generator right after construction.
    ::AdditionalAttributes AdditionalAttributes;

    // A level-0 record with zero stats; nothing is rolled.
    Item() = default;
    // Rolls Attack, Defense, Health and Speed, in that order, one draw each.
    Item(ItemType type, ::Rarity rarity, int level, int skinId);

    // level x (rarity + 1) x 10.
    static int CalculatePrice(int level, ::Rarity rarity);

    // The saved record: members in a fixed order, enumerators as numbers.
    std::string ToJson() const;
    // Rebuilds the item exactly as stored, without rolling or recomputing anything. A missing
    // member reads as 0; text that is not a valid record gives nothing and logs a warning.
    static std::optional<Item> FromJson(std::string_view json);

    bool operator==(const Item&) const = default;
};
