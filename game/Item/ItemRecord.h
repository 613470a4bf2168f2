#pragma once
#include <optional>
#include <string>
#include <string_view>

class Item;

// The JSON record an equipped item is saved as:
// {"Type":..,"Rarity":..,"Level":..,"SkinId":..,
//  "Stats":{"Attack":..,"Defense":..,"Health":..,"Speed":..,"TotalCombatPower":..,"Price":..},
//  "AdditionalAttributes":{"CritChance":..,"Vampirism":..}}
// Enumerators are numbers. Floats are written so that they read back bit for bit.
class ItemRecord {
public:
    ItemRecord() = delete;

    static std::string Write(const Item& item);
    // Members are matched by name, in any order; absent ones read as 0 and unknown ones are
    // skipped. Anything that is not such a record gives nothing and logs a warning.
    static std::optional<Item> Read(std::string_view json);
};
