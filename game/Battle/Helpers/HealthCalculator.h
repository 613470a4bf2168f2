#pragma once
#include "Battle/Enemy/EnemyType.h"
#include "Item/ItemStats.h"

// Maximum health of the player character and of each enemy type.
class HealthCalculator {
public:
    HealthCalculator() = delete;

    static constexpr int BasePlayerHealth = 500;
    static constexpr int BaseEnemyHealth = 100;
    static constexpr float ModificatorNormalMeleeEnemyHealth = 1.5f;
    static constexpr float ModificatorFatEnemyHealth = 5.0f;
    static constexpr float ModificatorEliteEnemyHealth = 6.0f;
    static constexpr float ModificatorBossEnemyHealth = 25.0f;

    // 500 + (Attack + Health x 10 + Defense x 5 + Speed) / 17, rounded half to even.
    static int CalculatePlayerHealth(const ItemStats& stats);
    // 100 x SharedData::EnemyLevel, times the type's factor and truncated.
    static int CalculateEnemyMaxHealth(EnemyType type);
    // The same at a given enemy level.
    static int CalculateEnemyMaxHealth(EnemyType type, int enemyLevel);
};
