#pragma once
// The per-rarity numbers of one weapon model, copied into each weapon that uses it.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Battle/Weapons/BulletExplosionForce.h"
#include "Item/Rarity.h"

class WeaponData {
public:
    struct RarityCharacteristics {
        Rarity rarity = Rarity::White;
        float range = 0.0f;
        int maxAmmo = 0;
        float bulletSpeed = 0.0f;
        float reloadTime = 0.0f;
        float fireRate = 0.0f;
        float maxSpreadAngle = 0.0f;
        std::shared_ptr<BulletExplosionForce> bulletExplosionForce;
        int baseDamage = 0;
        float damageModifierPerPower = 0.0f;
        float bulletMaxDistance = 0.0f;
    };

    std::string name;
    std::vector<RarityCharacteristics> rarityCharacteristics;

    // A copy of the first entry for the rarity, its reach set to range x 2; zeros (and an error)
    // when the model has no entry for it. The shared entry itself is left as authored.
    RarityCharacteristics GetCharacteristicsByRarity(Rarity rarity) const;

    // One model: {"rarityCharacteristics": [{"rarity": "White", "range": 8, ...}]}. Members of the
    // wrong type are logged with the source and take zero; entries without a valid rarity are skipped.
    static std::shared_ptr<WeaponData> FromJson(const nlohmann::json& model, const std::string& name,
                                                const std::string& source);
};
