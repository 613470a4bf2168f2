/*
 * Checks seeded draws for repeatability and range, and scripted draws that replace them; both work
 * on static state.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"

using engine::Random;

TEST(Random, SameSeedSameSequenceAndRangesHoldTheirEnds) {
    // Scripted values left over would be drawn before the seeded ones.
    Random::ClearScript();
    Random::InitState(42);
    std::vector<int> a;
    for (int i = 0; i < 100; ++i) a.push_back(Random::Range(0, 10));
    Random::InitState(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a[i], Random::Range(0, 10));
    bool sawTop = false;
    for (int i = 0; i < 10000; ++i) {
        int v = Random::Range(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 6);
        // The int range leaves out its upper end, so 5 is the highest draw.
        sawTop |= v == 5;
        float f = Random::Range(-2.0f, 2.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 2.0f);
    }
    EXPECT_TRUE(sawTop);
    EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST(Random, ScriptedDrawsComeFirstAndClampIntoTheRange) {
    Random::InitState(1);
    Random::ScriptInts({7, 100, -3});
    Random::ScriptFloats({0.0f, 1.0f, 0.5f});
    EXPECT_EQ(Random::Range(0, 10), 7);
    // 100 clamps to 9, the last value below 10, and -3 to 0.
    EXPECT_EQ(Random::Range(0, 10), 9);
    EXPECT_EQ(Random::Range(0, 10), 0);
    EXPECT_FLOAT_EQ(Random::Range(2.0f, 4.0f), 2.0f);
    // A scripted float is a fraction of the range: 2 + 1.0 * (4 - 2) = 4.
    EXPECT_FLOAT_EQ(Random::Range(2.0f, 4.0f), 4.0f);
    EXPECT_FLOAT_EQ(Random::Value(), 0.5f);
    EXPECT_EQ(Random::ScriptedIntsLeft(), 0u);
    Random::ClearScript();
}
