#pragma once

// The critical-hit roll: a chance in percent against a random integer from 0 to 99.
class CritChanceCalculator {
public:
    CritChanceCalculator() = delete;

    // A critical hit doubles the damage. No random number is used when critChance is 0 or less.
    static void ApplyCritDamage(int baseDamage, int& outDamage, float critChance, bool& critSuccess);
    // The bare roll, without the zero test: a chance of 0 succeeds on a roll of 0.
    static bool CalculateCritChance(float critChance);
};
