#pragma once
#include <string>

// The daily quest kinds; the value also indexes the quest templates and is what the save stores.
// The letter between "With" and the weapon name in kinds 8 to 11 is the Cyrillic capital Ze.
enum class QuestType {
    KillEnemies = 0,
    KillEnemiesNormal = 1,
    KillEnemiesElite = 2,
    CompleteLevels = 3,
    DefeatBosses = 4,
    OpenChests = 5,
    CompleteDungeonWithoutDamage = 6,
    CompleteDungeonWithLowHealth = 7,
    KillEnemiesWithЗPistol = 8,
    KillEnemiesWithЗShotgun = 9,
    KillEnemiesWithЗRifle = 10,
    KillEnemiesWithЗGrenade = 11,
};

inline constexpr int QuestTypeCount = 12;

// The enumerator name; a value without a name gives its number.
std::string ToString(QuestType type);
