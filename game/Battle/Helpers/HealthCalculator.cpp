/*
 * Maximum health is a fixed base plus weighted item stats for the player, and base times level
 * times a type factor for enemies.
 */
#include "Battle/Helpers/HealthCalculator.h"

#include <cstdint>

#include "SharedData.h"
#include "engine/core/Numeric.h"

int HealthCalculator::CalculatePlayerHealth(const ItemStats& stats) {
    // The weights 1, 10, 5 and 1 add up to 17, so the bonus is a weighted average: four stats of
    // 17 give 289 / 17 = 17, hence 517 health.
    float weighted = static_cast<float>(stats.Attack) + static_cast<float>(stats.Health) * 10.0f;
    weighted = weighted + static_cast<float>(stats.Defense) * 5.0f;
    weighted = weighted + static_cast<float>(stats.Speed);
    const float bonus = weighted / 17.0f;
    return engine::SaturatingAdd(BasePlayerHealth, engine::RoundToIntHalfEven(static_cast<double>(bonus)));
}

int HealthCalculator::CalculateEnemyMaxHealth(EnemyType type) {
    return CalculateEnemyMaxHealth(type, SharedData::EnemyLevel);
}

int HealthCalculator::CalculateEnemyMaxHealth(EnemyType type, int enemyLevel) {
    const int32_t health =
        engine::SaturateToInt(static_cast<double>(int64_t(BaseEnemyHealth) * int64_t(enemyLevel)));
    float factor = 0.0f;
    switch (type) {
        case EnemyType::NormalMelee: factor = ModificatorNormalMeleeEnemyHealth; break;
        case EnemyType::Fat: factor = ModificatorFatEnemyHealth; break;
        case EnemyType::Elite: factor = ModificatorEliteEnemyHealth; break;
        case EnemyType::Boss: factor = ModificatorBossEnemyHealth; break;
        case EnemyType::Normal:
        // Normal and unlisted types skip the factor; falling through with factor 0 would give 0
        // health.
        default: return health;
    }
    // NormalMelee at level 3: 300 x 1.5 = 450.
    return engine::SaturateToInt(static_cast<double>(static_cast<float>(health) * factor));
}
