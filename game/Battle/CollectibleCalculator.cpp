/*
 * Multiplies in 64 bits and clamps to the int range, so a huge count yields the limit instead of
 * wrapping.
 */
#include "Battle/CollectibleCalculator.h"

#include "SharedData.h"

#include <cstdint>
#include <limits>

int CollectibleCalculator::CalculateMoney(int count) {
    int64_t v = int64_t(count) * baseMoneyValue * SharedData::EnemyLevel;
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return int(v);
}
