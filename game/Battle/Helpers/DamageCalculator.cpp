/*
 * Weapon damage comes from level and power: the player's grows linearly with the enemy level, the
 * enemy's exponentially. The shorter player overload only supplies the shared level.
 */
#include "Battle/Helpers/DamageCalculator.h"

#include <cmath>
#include <cstdint>

#include "SharedData.h"
#include "engine/core/Numeric.h"

int DamageCalculator::CalculateDamageForPlayer(int baseDamage, float damageModifierPerPower,
                                               float totalCombatPower) {
    return CalculateDamageForPlayer(baseDamage, damageModifierPerPower, totalCombatPower, SharedData::EnemyLevel);
}

int DamageCalculator::CalculateDamageForPlayer(int baseDamage, float damageModifierPerPower,
                                               float totalCombatPower, int enemyLevel) {
    // The product is formed in 64 bits, where two ints cannot overflow, and is clamped before the
    // float sum.
    const int32_t levelDamage = engine::SaturateToInt(static_cast<double>(int64_t(baseDamage) * int64_t(enemyLevel)));
    const float powerDamage = damageModifierPerPower * totalCombatPower;
    const float damage = static_cast<float>(levelDamage) + powerDamage;
    return engine::RoundToIntHalfEven(static_cast<double>(damage));
}

int DamageCalculator::CalculateDamageForEnemy(int baseDamage, float damageModifierPerPower, int enemyLevel) {
    const float exponent = static_cast<float>(enemyLevel - 1);
    // Level 1 gives exponent 0 and so the base damage. Base 10, modifier 1.5, level 3: 2.25 x 10 =
    // 22.5, rounded to 22.
    const float growth = std::pow(damageModifierPerPower, exponent);
    const float damage = growth * static_cast<float>(baseDamage);
    return engine::RoundToIntHalfEven(static_cast<double>(damage));
}
