/*
 * Pins down how many bonus attributes a rarity gives, which kinds they are and what values they
 * take. The tests queue integers for the count and the kinds and floats for the values, call the
 * generator, then compare the result and often the number of draws left over. Loops on the seeded
 * generator check the same limits over thousands of items. The queues belong to Random and outlive
 * a call, so they are cleared between uses.
 */
#include <gtest/gtest.h>

#include "Item/AdditionalAttributesGenerator.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

using engine::Random;

namespace {

class AdditionalAttributesGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::ClearScript();
        Random::InitState(5);
    }
    void TearDown() override { Random::ClearScript(); }
};

// Zero can stand for an absent attribute because the smallest values given out, 0.1 for crit and
// 0.01 for vampirism, lie above it.
bool HasCrit(const AdditionalAttributes& a) { return a.CritChance != 0.0f; }
bool HasVampirism(const AdditionalAttributes& a) { return a.Vampirism != 0.0f; }

}  // namespace

TEST_F(AdditionalAttributesGeneratorTest, CountFollowsTheRarity) {
    struct Case {
        Rarity rarity;
        std::deque<int> ints;  // count draw (if any), then kinds
        bool crit, vampirism;
    };
    // White and Green draw nothing, Blue and Purple draw a count first, and Gold goes straight to
    // the kinds because it gets both. Kind 0 is crit and 1 is vampirism: Purple with {2, 1, 0}
    // takes two attributes, vampirism and then crit.
    const Case cases[] = {
        {Rarity::White, {}, false, false},
        {Rarity::Green, {}, false, false},
        {Rarity::Blue, {0}, false, false},
        {Rarity::Blue, {1, 1}, false, true},
        {Rarity::Purple, {1, 0}, true, false},
        {Rarity::Purple, {2, 1, 0}, true, true},
        {Rarity::Gold, {0, 1}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.rarity));
        Random::ScriptInts(c.ints);
        // Two floats cover the largest case. With fewer attributes some stay queued, and the clear
        // at the end of the round keeps them out of the next.
        Random::ScriptFloats({0.5f, 0.5f});
        AdditionalAttributes a = AdditionalAttributesGenerator::GenerateAdditionalAttributes(c.rarity);
        EXPECT_EQ(Random::ScriptedIntsLeft(), 0u);
        EXPECT_EQ(HasCrit(a), c.crit);
        EXPECT_EQ(HasVampirism(a), c.vampirism);
        Random::ClearScript();
    }

    for (int i = 0; i < 3000; ++i) {
        auto white = AdditionalAttributesGenerator::GenerateAdditionalAttributes(Rarity::White);
        auto green = AdditionalAttributesGenerator::GenerateAdditionalAttributes(Rarity::Green);
        auto blue = AdditionalAttributesGenerator::GenerateAdditionalAttributes(Rarity::Blue);
        auto purple = AdditionalAttributesGenerator::GenerateAdditionalAttributes(Rarity::Purple);
        auto gold = AdditionalAttributesGenerator::GenerateAdditionalAttributes(Rarity::Gold);
        ASSERT_EQ(white, AdditionalAttributes());
        ASSERT_EQ(green, AdditionalAttributes());
        ASSERT_FALSE(HasCrit(blue) && HasVampirism(blue));
        ASSERT_TRUE(HasCrit(purple) || HasVampirism(purple));
        ASSERT_TRUE(HasCrit(gold) && HasVampirism(gold));
    }
}

TEST_F(AdditionalAttributesGeneratorTest, AChosenKindIsDrawnAgainWithNothingInBetween) {
    // Crit is picked first, the next two zeros repeat it and are dropped, and 1 gives vampirism.
    // The repeats use up no float, so 0.0 goes to crit (its minimum) and 1.0 to vampirism (its
    // maximum).
    Random::ScriptInts({0, 0, 0, 1});
    Random::ScriptFloats({0.0f, 1.0f});
    AdditionalAttributes a = AdditionalAttributesGenerator::GenerateAdditionalAttributes(Rarity::Gold);
    EXPECT_EQ(Random::ScriptedIntsLeft(), 0u);
    EXPECT_EQ(Random::ScriptedFloatsLeft(), 0u);
    EXPECT_EQ(a.CritChance, 0.1f);
    EXPECT_EQ(a.Vampirism, 2.0f);
}

TEST_F(AdditionalAttributesGeneratorTest, ValuesCoverTheirRangesBothEndsIncluded) {
    // One script serves two Gold items: the first takes kinds 0, 1 with both fractions 0, the
    // second kinds 1, 0 with both fractions 1.
    Random::ScriptInts({0, 1, 1, 0});
    Random::ScriptFloats({0.0f, 0.0f, 1.0f, 1.0f});
    AdditionalAttributes low = AdditionalAttributesGenerator::GenerateAdditionalAttributes(Rarity::Gold);
    AdditionalAttributes high = AdditionalAttributesGenerator::GenerateAdditionalAttributes(Rarity::Gold);
    EXPECT_EQ(low.CritChance, AdditionalAttributesGenerator::MinCritChance);
    EXPECT_EQ(low.Vampirism, AdditionalAttributesGenerator::MinVampirism);
    EXPECT_EQ(high.Vampirism, AdditionalAttributesGenerator::MaxVampirism);
    EXPECT_EQ(high.CritChance, AdditionalAttributesGenerator::MaxCritChance);

    Random::ClearScript();
    for (int i = 0; i < 5000; ++i) {
        auto a = AdditionalAttributesGenerator::GenerateAdditionalAttributes(Rarity::Gold);
        ASSERT_GE(a.CritChance, 0.1f);
        ASSERT_LE(a.CritChance, 5.0f);
        ASSERT_GE(a.Vampirism, 0.01f);
        ASSERT_LE(a.Vampirism, 2.0f);
    }
}

TEST_F(AdditionalAttributesGeneratorTest, UnknownRarityIsLoggedAndRaised) {
    engine::Log::StartCapture();
    EXPECT_THROW(AdditionalAttributesGenerator::GenerateAdditionalAttributes(static_cast<Rarity>(7)),
                 engine::ArgumentOutOfRange);
    EXPECT_TRUE(engine::Log::Contains(
        engine::LogLevel::Error,
        "AdditionalAttributesGenerator.DetermineNumberOfAttributes.rarity 7 - ArgumentOutOfRangeException"));
    engine::Log::StopCapture();
}
