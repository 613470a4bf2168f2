/*
 * Checks the critical hit roll and the damage it yields by feeding scripted integers to the random
 * source in place of real draws. The number of scripted integers left afterwards shows whether a
 * roll was taken. The script is global, so the fixture clears it before and after each test.
 */
#include <gtest/gtest.h>

#include <climits>

#include "Battle/Helpers/CritChanceCalculator.h"
#include "engine/core/Random.h"

using engine::Random;

namespace {
class CritChanceCalculatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::ClearScript();
        Random::InitState(9);
    }
    void TearDown() override { Random::ClearScript(); }
};
}  // namespace

TEST_F(CritChanceCalculatorTest, ChanceInPercentAgainstARollFromZeroTo99) {
    struct Case {
        float chance;
        int roll;
        bool crit;
    };
    // A roll equal to the chance still succeeds, so 7 crits on 7 but not on 8, and 0.5 crits only
    // on 0.
    const Case cases[] = {
        {0.5f, 0, true}, {0.5f, 1, false}, {7.0f, 7, true},  {7.0f, 8, false},
        {99.0f, 99, true}, {150.0f, 99, true}, {1.0f, 1, true},
    };
    for (const auto& c : cases) {
        Random::ScriptInts({c.roll});
        // Both outputs start with values the call must overwrite, so an untouched output fails the
        // test.
        int damage = -1;
        bool crit = !c.crit;
        CritChanceCalculator::ApplyCritDamage(40, damage, c.chance, crit);
        EXPECT_EQ(crit, c.crit) << c.chance << " roll " << c.roll;
        EXPECT_EQ(damage, c.crit ? 80 : 40);
        EXPECT_EQ(Random::ScriptedIntsLeft(), 0u);
    }
}

TEST_F(CritChanceCalculatorTest, NoChanceDrawsNothingAndDoublingSaturates) {
    for (float chance : {0.0f, -3.0f}) {
        Random::ScriptInts({0});
        int damage = 0;
        bool crit = true;
        CritChanceCalculator::ApplyCritDamage(40, damage, chance, crit);
        EXPECT_FALSE(crit);
        EXPECT_EQ(damage, 40);
        EXPECT_EQ(Random::ScriptedIntsLeft(), 1u);
        Random::ClearScript();
    }
    Random::ScriptInts({0});
    int damage = 0;
    bool crit = false;
    CritChanceCalculator::ApplyCritDamage(INT_MAX, damage, 100.0f, crit);
    EXPECT_TRUE(crit);
    EXPECT_EQ(damage, INT_MAX);

    // Over many rolls a 7 % chance succeeds on 8 of the 100 rolls.
    Random::ClearScript();
    int hits = 0;
    for (int i = 0; i < 20000; ++i) {
        CritChanceCalculator::ApplyCritDamage(1, damage, 7.0f, crit);
        hits += crit;
    }
    // Eight winning rolls of 100 give 1600 hits in 20000, with a standard deviation of about 38.4;
    // the margin is four of those.
    EXPECT_NEAR(hits, 1600, 4 * 38.4);
}

// On its own the roll compares 0 with a chance of 0 and succeeds; ApplyCritDamage has to rule out
// such chances beforehand.
TEST_F(CritChanceCalculatorTest, BareRollLacksTheZeroTest) {
    Random::ScriptInts({0, 1});
    EXPECT_TRUE(CritChanceCalculator::CalculateCritChance(0.0f));
    EXPECT_FALSE(CritChanceCalculator::CalculateCritChance(0.0f));
}
