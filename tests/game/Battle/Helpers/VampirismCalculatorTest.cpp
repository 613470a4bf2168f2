/*
 * Checks that healing is a percentage of the damage dealt, rounded up, zero for percentages of
 * zero or below and capped at INT_MAX.
 */
#include <gtest/gtest.h>

#include <climits>

#include "Battle/Helpers/VampirismCalculator.h"

TEST(VampirismCalculator, LifeStealIsRoundedUpInSinglePrecision) {
    struct Case {
        int damage;
        float percentage;
        int heal;
    };
    const Case cases[] = {
        {93, 7.5f, 7},     // 6.975
        {100, 15.0f, 16},  // 15.000001
        {50, 30.0f, 16},   // 15.000001
        {100, 10.0f, 10},
        {1, 0.01f, 1},     // any positive share of a positive hit heals at least 1
        {93, 0.0f, 0},
        {93, -5.0f, 0},
        {INT_MAX, 200.0f, INT_MAX},
    };
    for (const auto& c : cases) {
        // Starting at -1 shows that even a zero heal is written to the output.
        int heal = -1;
        VampirismCalculator::ApplyVampirism(c.damage, c.percentage, heal);
        EXPECT_EQ(heal, c.heal) << c.percentage << " % of " << c.damage;
    }
}
