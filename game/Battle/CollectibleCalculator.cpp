#include "Battle/CollectibleCalculator.h"

#include <cstdint>

#include "SharedData.h"
#include "engine/core/Numeric.h"

int CollectibleCalculator::CalculateMoney(int count) {
    return engine::SaturateToInt(double(int64_t(count) * baseMoneyValue * int64_t(SharedData::EnemyLevel)));
}
