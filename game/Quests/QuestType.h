#pragma once

// The daily-quest kinds; the value also indexes the quest templates. In values 8 to 11 the letter
// between "With" and the weapon is the Cyrillic capital Ze.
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
