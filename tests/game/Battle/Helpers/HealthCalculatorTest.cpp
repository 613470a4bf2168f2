/*
 * Checks the maximum health of the player, computed from item stats, and of enemies, computed from
 * type and level. Extreme inputs must stop at INT_MAX. The last test sets the shared enemy level
 * that the shorter overload reads, and resets it afterwards.
 */
#include <gtest/gtest.h>

#include <climits>

#include "Battle/Helpers/HealthCalculator.h"
#include "SharedData.h"

TEST(HealthCalculator, PlayerHealthIsBasePlusWeightedStatsOverSeventeen) {
    struct Case {
        int attack, defense, health, speed;
        int result;
    };
    // The quotient is rounded to the nearest whole number before it joins the base of 500, so 8 /
    // 17 adds nothing and 9 / 17 adds 1.
    const Case cases[] = {
        {10, 20, 30, 5, 524},  // 415 / 17 = 24.41
        {0, 0, 0, 0, 500},
        {8, 0, 0, 0, 500},     // 0.47
        {9, 0, 0, 0, 501},     // 0.53
        {0, 0, 170, 0, 600},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX},
    };
    for (const auto& c : cases) {
        ItemStats stats;
        stats.Attack = c.attack;
        stats.Defense = c.defense;
        stats.Health = c.health;
        stats.Speed = c.speed;
        EXPECT_EQ(HealthCalculator::CalculatePlayerHealth(stats), c.result) << c.attack << "/" << c.health;
    }
}

TEST(HealthCalculator, EnemyHealthScalesWithLevelAndTypeAndTruncates) {
    struct Case {
        EnemyType type;
        int level;
        int health;
    };
    // Health per level is 100 for Normal, 150 for NormalMelee, 500 for Fat, 600 for Elite and 2500
    // for Boss; a type outside the enum counts as 100, so level 4 gives 400.
    const Case cases[] = {
        {EnemyType::Normal, 3, 300},  {EnemyType::NormalMelee, 3, 450}, {EnemyType::Fat, 3, 1500},
        {EnemyType::Elite, 3, 1800},  {EnemyType::Boss, 3, 7500},       {EnemyType::NormalMelee, 7, 1050},
        {EnemyType::NormalMelee, 1, 150}, {EnemyType::Boss, 250, 625000}, {EnemyType::Normal, 250, 25000},
        {static_cast<EnemyType>(9), 4, 400},
        {EnemyType::Boss, INT_MAX, INT_MAX},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HealthCalculator::CalculateEnemyMaxHealth(c.type, c.level), c.health)
            << static_cast<int>(c.type) << " level " << c.level;
    }
}

TEST(HealthCalculator, EnemyHealthReadsTheBattlesEnemyLevel) {
    SharedData::EnemyLevel = 7;
    EXPECT_EQ(HealthCalculator::CalculateEnemyMaxHealth(EnemyType::NormalMelee), 1050);
    EXPECT_EQ(HealthCalculator::CalculateEnemyMaxHealth(EnemyType::Normal), 700);
    SharedData::ResetForTests();
}
