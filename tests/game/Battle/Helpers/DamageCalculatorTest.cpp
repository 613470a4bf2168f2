/*
 * Checks the damage formulas for the player and for enemies against fixed tables, including
 * results too large for an int. Player damage adds base times enemy level to modifier times power,
 * while enemy damage multiplies the base by the modifier once per level above the first. The last
 * test covers the overload that takes the enemy level from shared battle data.
 */
#include <gtest/gtest.h>

#include <climits>

#include "Battle/Helpers/DamageCalculator.h"
#include "SharedData.h"

TEST(DamageCalculator, PlayerDamageGrowsWithEnemyLevelAndPowerAndRoundsHalfToEven) {
    struct Case {
        int baseDamage;
        float modifier;
        float power;
        int enemyLevel;
        int damage;
    };
    const Case cases[] = {
        {10, 0.5f, 125.0f, 3, 92},    // 30 + 62.5 = 92.5
        {1, 0.5f, 13.0f, 20, 26},     // 20 + 6.5 = 26.5
        {1, 0.5f, 15.0f, 20, 28},     // 27.5 goes up to the even 28
        {10, 0.5f, 11.1999998f, 1, 16},  // 10 + 5.5999999
        {7, 0.0f, 1000.0f, 250, 1750},
        {0, 0.0f, 0.0f, 1, 0},
        {INT_MAX, 1.0f, 1.0f, 250, INT_MAX},  // the level product saturates instead of wrapping
        {10, 1.0e30f, 1.0e9f, 1, INT_MAX},
        {10, -1.0e30f, 1.0e9f, 1, INT_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DamageCalculator::CalculateDamageForPlayer(c.baseDamage, c.modifier, c.power, c.enemyLevel),
                  c.damage)
            << c.baseDamage << " " << c.modifier << " " << c.power << " " << c.enemyLevel;
    }
}

TEST(DamageCalculator, EnemyDamageIsExponentialInTheLevelAndSaturatesAtTheCap) {
    struct Case {
        int baseDamage;
        float modifier;
        int enemyLevel;
        int damage;
    };
    // The cap falls between levels 202 and 203, where another factor of 1.1 lifts about 2.09e9
    // above the largest int, 2147483647.
    const Case cases[] = {
        {10, 1.1f, 5, 15},    // 1.1^4 x 10 = 14.641
        {10, 1.1f, 1, 10},    // level 1 is the base damage
        {37, 3.7f, 1, 37},
        {10, 0.9f, 5, 7},     // 6.561: a modifier below 1 makes damage fall
        {10, 1.1f, 202, 2088967168},
        {10, 1.1f, 203, INT_MAX},  // 2.2979e9 no longer fits
        {10, 1.1f, 250, INT_MAX},
        {10, 1.08f, 225, 306849248},  // powf(1.08f, 224.0f): single precision, not the double power
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DamageCalculator::CalculateDamageForEnemy(c.baseDamage, c.modifier, c.enemyLevel), c.damage)
            << c.baseDamage << " " << c.modifier << " " << c.enemyLevel;
    }
    int previous = 0;
    for (int level = 1; level <= 250; ++level) {
        int damage = DamageCalculator::CalculateDamageForEnemy(10, 1.1f, level);
        // Equal neighbours are allowed because levels beyond the cap all give INT_MAX; a wrap to a
        // negative number would fail here.
        ASSERT_GE(damage, previous) << level;
        previous = damage;
    }
}

TEST(DamageCalculator, PlayerDamageReadsTheBattlesEnemyLevel) {
    SharedData::EnemyLevel = 3;
    // 10 x 3 + 0.5 x 125 is 92.5, which goes to the even 92, as in the table with an explicit
    // level.
    EXPECT_EQ(DamageCalculator::CalculateDamageForPlayer(10, 0.5f, 125.0f), 92);
    SharedData::EnemyLevel = 250;
    EXPECT_EQ(DamageCalculator::CalculateDamageForPlayer(10, 0.5f, 125.0f), 2562);  // 2500 + 62.5
    // The level is static state, so it is reset to keep 250 from leaking into later tests.
    SharedData::ResetForTests();
}
