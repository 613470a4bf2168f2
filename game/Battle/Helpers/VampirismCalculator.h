#pragma once

// Life steal: the attacker regains a percentage of the damage it dealt, rounded up.
class VampirismCalculator {
public:
    VampirismCalculator() = delete;

    static void ApplyVampirism(int damage, float vampirismPercentage, int& healthToRegenerate);
};
