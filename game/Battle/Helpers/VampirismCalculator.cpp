#include "Battle/Helpers/VampirismCalculator.h"

#include <cmath>

#include "engine/core/Numeric.h"

void VampirismCalculator::ApplyVampirism(int damage, float vampirismPercentage, int& healthToRegenerate) {
    healthToRegenerate = 0;
    if (!(vampirismPercentage > 0.0f)) return;
    // The division comes first; single precision shows in the result (15 % of 100 heals 16).
    const float share = vampirismPercentage / 100.0f;
    const float health = share * static_cast<float>(damage);
    healthToRegenerate = engine::SaturateToInt(std::ceil(static_cast<double>(health)));
}
