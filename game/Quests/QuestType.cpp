/*
 * Gives a quest kind its enumerator name as text, for readable log lines, and falls back to the
 * number for values outside the enum.
 */
#include "Quests/QuestType.h"

std::string ToString(QuestType type) {
    switch (type) {
        case QuestType::KillEnemies: return "KillEnemies";
        case QuestType::KillEnemiesNormal: return "KillEnemiesNormal";
        case QuestType::KillEnemiesElite: return "KillEnemiesElite";
        case QuestType::CompleteLevels: return "CompleteLevels";
        case QuestType::DefeatBosses: return "DefeatBosses";
        case QuestType::OpenChests: return "OpenChests";
        case QuestType::CompleteDungeonWithoutDamage: return "CompleteDungeonWithoutDamage";
        case QuestType::CompleteDungeonWithLowHealth: return "CompleteDungeonWithLowHealth";
        case QuestType::KillEnemiesWithЗPistol: return "KillEnemiesWithЗPistol";
        case QuestType::KillEnemiesWithЗShotgun: return "KillEnemiesWithЗShotgun";
        case QuestType::KillEnemiesWithЗRifle: return "KillEnemiesWithЗRifle";
        case QuestType::KillEnemiesWithЗGrenade: return "KillEnemiesWithЗGrenade";
    }
    // Reached when a number was cast to the enum without a range check: 12 gives "12". With no
    // default case above, compilers can warn about an enumerator that lacks a name.
    return std::to_string(int(type));
}
