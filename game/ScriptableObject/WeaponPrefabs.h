#pragma once
// The weapon templates of each weapon kind by skin.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Item/Item.h"
#include "ScriptableObject/WeaponPrefab.h"

class WeaponPrefabs {
public:
    std::vector<WeaponPrefab> _pistols, _shotguns, _rifles, _grenades;

    // The entry at the item's skin id minus 2, clamped into its kind's list (skin ids 1 and 2
    // both give the first). Null, with an error logged, for an item that is not a weapon or a
    // kind whose list is empty.
    const WeaponPrefab* Get(const Item& item) const;

    // {"pistols": [{"battle": ..., "empty": ..., "animation": "Handgun"}], "shotguns": ...}
    // `file` names the source in the messages about wrong-typed members.
    static WeaponPrefabs FromJson(const nlohmann::json& data, const std::string& file = "weapon_prefabs.json");
    static WeaponPrefabs LoadFile(const std::string& path);
};
