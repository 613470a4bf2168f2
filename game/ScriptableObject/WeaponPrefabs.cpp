/*
 * Reads four lists of weapon templates from JSON and finds the entry for an item by its type and
 * skin id. LoadFile hands the parsed file to FromJson, which fills the lists that Get later picks
 * from. The position in a list is what ties an entry to a skin, so the order in the file matters.
 */
#include "ScriptableObject/WeaponPrefabs.h"

#include <nlohmann/json.hpp>


#include "ScriptableObject/ClampedIndex.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"

const WeaponPrefab* WeaponPrefabs::Get(const Item& item) const {
    const std::vector<WeaponPrefab>* list = nullptr;
    switch (item.Type) {
        case ItemType::Pistol: list = &_pistols; break;
        case ItemType::Shotgun: list = &_shotguns; break;
        case ItemType::Rifle: list = &_rifles; break;
        case ItemType::Grenade: list = &_grenades; break;
        default:
            engine::Log::Error("WeaponPrefabs.Get: Unsupported ItemType {0}", ToString(item.Type));
            return nullptr;
    }
    if (list->empty()) {
        engine::Log::Error("WeaponPrefabs.Get: the template list of ItemType {0} is empty.", ToString(item.Type));
        return nullptr;
    }
    // Widened before the subtraction so that a low id goes negative and is clamped, not wrapped.
    // With three entries, id 3 gives index 1 and id 9 gives 7, clamped to 2. The pointer refers
    // into the list and is valid until that list changes or is destroyed.
    return &(*list)[ClampedIndex(static_cast<long long>(item.SkinId) - 2, list->size())];
}

namespace {
std::vector<WeaponPrefab> ReadList(const engine::JsonReader& r, const nlohmann::json& data, const char* key) {
    std::vector<WeaponPrefab> out;
    const nlohmann::json& list = r.Array(data, key);
    for (size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& e = list[i];
        const std::string where = std::string(key) + "[" + std::to_string(i) + "]";
        if (!e.is_object()) {
            // A skipped entry leaves no gap: in [A, 5, B], B lands at index 1 and answers to skin
            // id 3.
            r.Problem(fmt::format("\"{0}\" is not an object; it is skipped.", where));
            continue;
        }
        WeaponPrefab p;
        p.battle = r.Optional(e, "battle", std::string(), where);
        p.empty = r.Optional(e, "empty", std::string(), where);
        std::string animation = r.Optional(e, "animation", std::string("Base"), where);
        // An unknown animation name keeps the entry with its Base default, so the entries after it
        // hold their positions.
        if (auto a = WeaponLayerAnimationFromName(animation))
            p.animation = *a;
        else
            engine::Log::Error("WeaponPrefabs.FromJson: unknown animation \"{0}\" in {1}.", animation, key);
        out.push_back(std::move(p));
    }
    return out;
}
}  // namespace

WeaponPrefabs WeaponPrefabs::FromJson(const nlohmann::json& data, const std::string& file) {
    const engine::JsonReader r(file);
    WeaponPrefabs w;
    if (!data.is_object()) {
        engine::Log::Error("WeaponPrefabs.FromJson: the data is not an object.");
        return w;
    }
    w._pistols = ReadList(r, data, "pistols");
    w._shotguns = ReadList(r, data, "shotguns");
    w._rifles = ReadList(r, data, "rifles");
    w._grenades = ReadList(r, data, "grenades");
    return w;
}

WeaponPrefabs WeaponPrefabs::LoadFile(const std::string& path) {
    std::optional<nlohmann::json> data = engine::JsonReader::ReadFile(path);
    if (!data) {
        engine::Log::Error("WeaponPrefabs.LoadFile: cannot read {0}.", path);
        return {};
    }
    // The path goes along so that messages about members name this file and not the default one.
    return FromJson(*data, path);
}
