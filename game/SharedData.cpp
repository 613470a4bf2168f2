/*
 * Moves the shared enemy level by a saturating, clamped step and puts the four mutable values back
 * to their initial state.
 */
#include "SharedData.h"

#include <algorithm>

#include "engine/core/Numeric.h"

void SharedData::IncrementEnemyLevel(int value) {
    EnemyLevel = std::clamp(engine::SaturatingAdd(EnemyLevel, value), MinEnemyLevel, MaxEnemyLevel);
}

void SharedData::ResetForTests() {
    Vibrate = true;
    ClaimAdMultiplier = 2;
    EnemyLevel = 1;
    BossIndex = 0;
}
