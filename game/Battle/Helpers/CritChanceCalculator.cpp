/*
 * Both functions compare a percent chance with a fresh roll; ApplyCritDamage also writes its two
 * outputs before any early return.
 */
#include "Battle/Helpers/CritChanceCalculator.h"

#include "engine/core/Numeric.h"
#include "engine/core/Random.h"

void CritChanceCalculator::ApplyCritDamage(int baseDamage, int& outDamage, float critChance, bool& critSuccess) {
    outDamage = baseDamage;
    critSuccess = false;
    // Written as a negated test so that NaN also leaves the damage unchanged.
    if (!(critChance > 0.0f)) return;
    const int roll = engine::Random::Range(0, 100);
    // A chance of 99 or more hits on any roll.
    if (critChance >= static_cast<float>(roll)) {
        // Damage can already sit at the int limit.
        outDamage = engine::SaturatingAdd(baseDamage, baseDamage);
        critSuccess = true;
    }
}

bool CritChanceCalculator::CalculateCritChance(float critChance) {
    const int roll = engine::Random::Range(0, 100);
    return critChance >= static_cast<float>(roll);
}
