/*
 * Turns a weapon model's JSON into per-rarity entries and hands out copies of them. FromJson reads
 * the list entry by entry through RarityFromJson and Number, then runs CheckRanges before storing
 * each one; the object it returns is never null, even for a bad model. GetCharacteristicsByRarity
 * later finds an entry and works out its bullet distance.
 */
#include "Battle/Weapons/WeaponData.h"

#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "SharedData.h"
#include "engine/core/Log.h"

WeaponData::RarityCharacteristics WeaponData::GetCharacteristicsByRarity(Rarity rarity) const {
    for (const RarityCharacteristics& entry : rarityCharacteristics) {
        if (entry.rarity != rarity) continue;
        // The copy still shares the bulletExplosionForce object with the stored entry, so a change
        // made through one weapon would reach the others using that entry.
        RarityCharacteristics copy = entry;
        // Overwrites whatever bulletMaxDistance the JSON gave; range alone decides how far a
        // weapon's bullets go.
        copy.bulletMaxDistance = copy.range * SharedData::ModificatorRangeBullets;
        return copy;
    }
    engine::Log::Error("No characteristics found for rarity {0}.", ToString(rarity));
    return RarityCharacteristics{};
}

namespace {
template <class T>
T Number(const nlohmann::json& entry, const char* key, const std::string& where) {
    auto it = entry.find(key);
    // A number in quotes counts as the wrong type and gives 0. A fraction read as int loses its
    // fractional part, so 7.9 becomes 7.
    if (it == entry.end() || !it->is_number()) {
        engine::Log::Error("WeaponData: {0}: \"{1}\" is missing or not a number; 0 is used.", where, key);
        return T{};
    }
    return it->get<T>();
}

std::optional<Rarity> RarityFromJson(const nlohmann::json& value) {
    // A whole number is taken as the rarity's enum value, checked against RarityCount before the
    // cast; a name must match ToString exactly, case included. 2.0 is a float to the parser and is
    // refused.
    if (value.is_number_integer()) {
        int r = value.get<int>();
        if (r >= 0 && r < RarityCount) return Rarity(r);
        return std::nullopt;
    }
    if (value.is_string())
        for (int r = 0; r < RarityCount; ++r)
            if (ToString(Rarity(r)) == value.get<std::string>()) return Rarity(r);
    return std::nullopt;
}
// Values no weapon can work with: logged, and replaced by one that fires (an empty magazine or a
// range of zero would never fire, a negative time or spread would run the cycle backwards).
// Members of the wrong type already took zero above and are left so.
void CheckRanges(WeaponData::RarityCharacteristics& c, const nlohmann::json& e, const std::string& at) {
    auto fix = [&](auto& value, bool bad, auto fallback, const char* key) {
        // Only a number that was really given is corrected: a maxAmmo of -3 becomes 1, but a
        // missing one keeps the 0 from Number.
        if (!bad || !e.contains(key) || !e[key].is_number()) return;
        engine::Log::Error("WeaponData: {0}: \"{1}\" is {2}, which no weapon can use; {3} is used.", at, key, value, fallback);
        value = fallback;
    };
    fix(c.maxAmmo, c.maxAmmo < 1, 1, "maxAmmo");
    // The comparison is negated to catch NaN: !(NaN > 0) is true, while NaN <= 0 is false and
    // would let it pass.
    fix(c.range, !(c.range > 0.0f) || !std::isfinite(c.range), 1.0f, "range");
    fix(c.bulletSpeed, !(c.bulletSpeed >= 0.0f) || !std::isfinite(c.bulletSpeed), 0.0f, "bulletSpeed");
    fix(c.reloadTime, !(c.reloadTime >= 0.0f) || !std::isfinite(c.reloadTime), 0.0f, "reloadTime");
    fix(c.fireRate, !(c.fireRate >= 0.0f) || !std::isfinite(c.fireRate), 0.0f, "fireRate");
    fix(c.maxSpreadAngle, !(c.maxSpreadAngle >= 0.0f) || !std::isfinite(c.maxSpreadAngle), 0.0f, "maxSpreadAngle");
    // The force is null when the entry has none, so it is tested first. Limits of 30 and 10 become
    // 10 and 30.
    if (c.bulletExplosionForce && c.bulletExplosionForce->minForce > c.bulletExplosionForce->maxForce) {
        engine::Log::Error("WeaponData: {0}: \"minForce\" is above \"maxForce\"; the two are swapped.", at);
        std::swap(c.bulletExplosionForce->minForce, c.bulletExplosionForce->maxForce);
    }
}

}  // namespace

std::shared_ptr<WeaponData> WeaponData::FromJson(const nlohmann::json& model, const std::string& name,
                                                 const std::string& source) {
    auto data = std::make_shared<WeaponData>();
    data->name = name;
    const std::string where = source + " model \"" + name + "\"";
    auto list = model.is_object() ? model.find("rarityCharacteristics") : model.end();
    if (!model.is_object() || list == model.end() || !list->is_array()) {
        engine::Log::Error("WeaponData: {0}: \"rarityCharacteristics\" is missing or not a list.", where);
        // Holds no entries, so later lookups log an error and give zeros.
        return data;
    }
    for (const nlohmann::json& e : *list) {
        // The contains test must come before the const operator[], which may not be given a
        // missing key.
        std::optional<Rarity> rarity = e.is_object() && e.contains("rarity") ? RarityFromJson(e["rarity"]) : std::nullopt;
        if (!rarity) {
            engine::Log::Error("WeaponData: {0}: an entry has no valid \"rarity\"; it is skipped.", where);
            continue;
        }
        const std::string at = where + " " + ToString(*rarity);
        RarityCharacteristics c;
        c.rarity = *rarity;
        c.range = Number<float>(e, "range", at);
        c.maxAmmo = Number<int>(e, "maxAmmo", at);
        c.bulletSpeed = Number<float>(e, "bulletSpeed", at);
        c.reloadTime = Number<float>(e, "reloadTime", at);
        c.fireRate = Number<float>(e, "fireRate", at);
        c.maxSpreadAngle = Number<float>(e, "maxSpreadAngle", at);
        auto force = e.find("bulletExplosionForce");
        if (force != e.end() && force->is_object()) {
            c.bulletExplosionForce = std::make_shared<BulletExplosionForce>(
                Number<float>(*force, "minForce", at), Number<float>(*force, "maxForce", at),
                Number<float>(*force, "radius", at), Number<float>(*force, "upwardsMultiplier", at));
        } else {
            engine::Log::Error("WeaponData: {0}: \"bulletExplosionForce\" is missing or not an object; no push.", at);
        }
        c.baseDamage = Number<int>(e, "baseDamage", at);
        c.damageModifierPerPower = Number<float>(e, "damageModifierPerPower", at);
        // Optional, so its absence is not logged.
        if (e.contains("bulletMaxDistance")) c.bulletMaxDistance = Number<float>(e, "bulletMaxDistance", at);
        CheckRanges(c, e, at);
        // A second entry for the same rarity is stored too, but the lookup stops at the first.
        data->rarityCharacteristics.push_back(c);
    }
    return data;
}
