#pragma once
// The daily-quest kinds; the value also indexes the quest templates.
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
