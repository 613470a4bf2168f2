#pragma once
// The templates of the run's pickups, the hanging key, the floating text and the blood hit.
#include <filesystem>

#include "ScriptableObject/Prefabs.h"

class CollectibleTemplates {
public:
    static constexpr const char* Money = "Pickup/Money";
    static constexpr const char* Keys = "Pickup/Keys";
    static constexpr const char* LootboxLvlUp = "Pickup/LootboxLvlUp";
    static constexpr const char* HangingKey = "Model/HangingKey";
    static constexpr const char* DamageText = "Battle/DamageText";
    static constexpr const char* BloodHit = "Effect/BloodHit";

    static void Register();
    // The pickup list of data/pickups.json, by CollectibleType; the built-in names when it is
    // missing or wrong (logged).
    static Prefabs LoadPickups(const std::filesystem::path& dataDir);
};
