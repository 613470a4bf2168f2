#include "ScriptableObject/WeaponPrefabs.h"

#include <nlohmann/json.hpp>

#include <fstream>

#include "ScriptableObject/ClampedIndex.h"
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
    return &(*list)[ClampedIndex(static_cast<long long>(item.SkinId) - 2, list->size())];
}

namespace {
std::vector<WeaponPrefab> ReadList(const nlohmann::json& data, const char* key) {
    std::vector<WeaponPrefab> out;
    if (!data.contains(key) || !data[key].is_array()) return out;
    for (const auto& e : data[key]) {
        if (!e.is_object()) continue;
        WeaponPrefab p;
        p.battle = e.value("battle", std::string());
        p.empty = e.value("empty", std::string());
        std::string animation = e.value("animation", std::string("Base"));
        if (auto a = WeaponLayerAnimationFromName(animation))
            p.animation = *a;
        else
            engine::Log::Error("WeaponPrefabs.FromJson: unknown animation \"{0}\" in {1}.", animation, key);
        out.push_back(std::move(p));
    }
    return out;
}
}  // namespace

WeaponPrefabs WeaponPrefabs::FromJson(const nlohmann::json& data) {
    WeaponPrefabs w;
    if (!data.is_object()) {
        engine::Log::Error("WeaponPrefabs.FromJson: the data is not an object.");
        return w;
    }
    w._pistols = ReadList(data, "pistols");
    w._shotguns = ReadList(data, "shotguns");
    w._rifles = ReadList(data, "rifles");
    w._grenades = ReadList(data, "grenades");
    return w;
}

WeaponPrefabs WeaponPrefabs::LoadFile(const std::string& path) {
    std::ifstream in(path);
    nlohmann::json data = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    if (data.is_discarded() || data.is_null()) {
        engine::Log::Error("WeaponPrefabs.LoadFile: cannot read {0}.", path);
        return {};
    }
    return FromJson(data);
}
