#pragma once

// Damage of one weapon hit. Single-precision arithmetic in a fixed order, rounded half to even;
// a result past the int range saturates rather than wrapping into a negative (healing) hit.
class DamageCalculator {
public:
    DamageCalculator() = delete;

    // baseDamage x SharedData::EnemyLevel + damageModifierPerPower x totalCombatPower.
    static int CalculateDamageForPlayer(int baseDamage, float damageModifierPerPower, float totalCombatPower);
    // The same at a given enemy level.
    static int CalculateDamageForPlayer(int baseDamage, float damageModifierPerPower, float totalCombatPower,
                                        int enemyLevel);
    // damageModifierPerPower ^ (enemyLevel - 1) x baseDamage.
    static int CalculateDamageForEnemy(int baseDamage, float damageModifierPerPower, int enemyLevel);
};
