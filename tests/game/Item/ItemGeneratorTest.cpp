/*
 * Checks item generation from the drop-chance thresholds up to finished items. Scripted draws fix
 * each roll, so a test can tell which draw feeds which field, in what order, and which draws are
 * skipped when a type or rarity is given. The rarity roll is one float compared with rising
 * thresholds, Gold's first, and the chest level limits how good the result may be. The fixture
 * seeds Random and captures the log for every test, and a long seeded run at the end compares the
 * observed frequencies with the computed odds.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <climits>

#include "Item/ItemGenerator.h"
#include "Item/ItemSkinCounts.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

using engine::Log;
using engine::LogLevel;
using engine::Random;

namespace {

class ItemGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::ClearScript();
        Random::InitState(77);
        Log::StartCapture();
    }
    void TearDown() override {
        Random::ClearScript();
        Log::StopCapture();
    }
    // A count of 6 allows skins 1 to 5, so the scripted skin numbers in the tests below are all in
    // range.
    ItemSkinCounts _skins{6};
};

// The next larger float, the smallest step past a threshold. The target 2 only gives the
// direction, so it must stay above any threshold passed in.
float Above(float f) { return std::nextafter(f, 2.0f); }

struct Thresholds {
    int level;
    // Hex literals because the last bit matters: at level 10 Purple is one float step below the
    // literal 0.05f, a difference that a rounded decimal would hide.
    float gold, purple, blue, green;           // exact single-precision results
    double goldPct, purplePct, bluePct, greenPct;  // the percentages players are told
};

// The percentages rise evenly with the level: Gold by 0.01, Purple by 0.25, Blue and Green by 0.5.
// Level 10 thus has Purple at 2.5 + 10 * 0.25 = 5, and level 150 brings Green to exactly 100.
const Thresholds kThresholds[] = {
    {0, 0x1.a36e2ep-14f, 0x1.99999ap-6f, 0x1.99999ap-4f, 0x1p-2f, 0.01, 2.5, 10, 25},
    {1, 0x1.a36e2ep-13f, 0x1.c28f5cp-6f, 0x1.ae147cp-4f, 0x1.051eb8p-2f, 0.02, 2.75, 10.5, 25.5},
    {2, 0x1.3a92a2p-12f, 0x1.eb852p-6f, 0x1.c28f5cp-4f, 0x1.0a3d7p-2f, 0.03, 3, 11, 26},
    {5, 0x1.3a92a2p-11f, 0x1.333334p-5f, 0x1p-3f, 0x1.19999ap-2f, 0.06, 3.75, 12.5, 27.5},
    {10, 0x1.205bbep-10f, 0x1.999998p-5f, 0x1.333334p-3f, 0x1.333334p-2f, 0.11, 5, 15, 30},
    {150, 0x1.eecbfap-7f, 0x1.99999ap-2f, 0x1.b33334p-1f, 0x1p+0f, 1.51, 40, 85, 100},
};

// Rarity is the first float drawn for a chest item, so a single scripted float decides it. Type,
// skin, stats and attributes are not scripted and have no influence on the rarity returned.
// Clearing afterwards keeps one roll from affecting the next.
Rarity RollRarity(int chestLevel, const ItemProbabilitySettings& settings, float value) {
    Random::ScriptFloats({value});
    Rarity rarity = ItemGenerator::GenerateRandomItem(chestLevel, settings, ItemSkinCounts(6)).Rarity;
    Random::ClearScript();
    return rarity;
}

}  // namespace

TEST_F(ItemGeneratorTest, ThresholdsOfADropChanceLevelAreExact) {
    for (const auto& t : kThresholds) {
        SCOPED_TRACE(t.level);
        ItemProbabilitySettings s(t.level);
        EXPECT_EQ(s.GoldChance(), t.gold);
        EXPECT_EQ(s.PurpleChance(), t.purple);
        EXPECT_EQ(s.BlueChance(), t.blue);
        EXPECT_EQ(s.GreenChance(), t.green);
        EXPECT_NEAR(s.GoldChance() * 100.0, t.goldPct, 1e-5);
        EXPECT_NEAR(s.PurpleChance() * 100.0, t.purplePct, 1e-5);
        EXPECT_NEAR(s.BlueChance() * 100.0, t.bluePct, 1e-5);
        EXPECT_NEAR(s.GreenChance() * 100.0, t.greenPct, 1e-5);
    }
    // The roll tests the thresholds from Gold upwards, so two equal or swapped neighbours would
    // leave a rarity that could never be rolled.
    for (int level = 0; level <= 400; ++level) {
        ItemProbabilitySettings s(level);
        ASSERT_LT(s.GoldChance(), s.PurpleChance()) << level;
        ASSERT_LT(s.PurpleChance(), s.BlueChance()) << level;
        ASSERT_LT(s.BlueChance(), s.GreenChance()) << level;
    }
    // A negative level counts as 0 and leaves a warning.
    ItemProbabilitySettings negative(-4);
    EXPECT_EQ(negative.GreenChance(), ItemProbabilitySettings(0).GreenChance());
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "ItemProbabilitySettings"));
}

TEST_F(ItemGeneratorTest, AValueOnAThresholdTakesTheBetterRarity) {
    for (const auto& t : kThresholds) {
        SCOPED_TRACE(t.level);
        ItemProbabilitySettings s(t.level);
        EXPECT_EQ(RollRarity(4, s, 0.0f), Rarity::Gold);
        // Each threshold belongs to the better rarity. At level 0 a value of exactly 0.25 is still
        // Green, and the next float above it is White.
        EXPECT_EQ(RollRarity(4, s, s.GoldChance()), Rarity::Gold);
        EXPECT_EQ(RollRarity(4, s, Above(s.GoldChance())), Rarity::Purple);
        EXPECT_EQ(RollRarity(4, s, s.PurpleChance()), Rarity::Purple);
        EXPECT_EQ(RollRarity(4, s, Above(s.PurpleChance())), Rarity::Blue);
        EXPECT_EQ(RollRarity(4, s, s.BlueChance()), Rarity::Blue);
        EXPECT_EQ(RollRarity(4, s, Above(s.BlueChance())), Rarity::Green);
        EXPECT_EQ(RollRarity(4, s, s.GreenChance()), Rarity::Green);
        // At level 150 Green reaches 1, the top of the roll, so no value is left for White.
        if (s.GreenChance() < 1.0f) {
            EXPECT_EQ(RollRarity(4, s, Above(s.GreenChance())), Rarity::White);
        }
        EXPECT_EQ(RollRarity(4, s, 1.0f), s.GreenChance() < 1.0f ? Rarity::White : Rarity::Green);
    }
}

TEST_F(ItemGeneratorTest, ChestLevelDecidesTheRaritiesThatCanCome) {
    ItemProbabilitySettings s(0);
    // The best allowed rarity gets that rarity's whole threshold.
    EXPECT_EQ(RollRarity(1, s, 0.0f), Rarity::Green);
    EXPECT_EQ(RollRarity(1, s, s.GreenChance()), Rarity::Green);
    EXPECT_EQ(RollRarity(1, s, Above(s.GreenChance())), Rarity::White);
    // The cap folds the better rarities into the best one allowed. At level 2 the value 0.0, which
    // would be Gold in an open chest, becomes Blue, so Blue takes the full 10 % instead of the 7.5
    // % left between its threshold and Purple's.
    EXPECT_EQ(RollRarity(2, s, 0.0f), Rarity::Blue);
    EXPECT_EQ(RollRarity(2, s, s.BlueChance()), Rarity::Blue);
    EXPECT_EQ(RollRarity(2, s, Above(s.BlueChance())), Rarity::Green);
    EXPECT_EQ(RollRarity(3, s, 0.0f), Rarity::Purple);
    EXPECT_EQ(RollRarity(3, s, Above(s.PurpleChance())), Rarity::Blue);
    // Every level other than 1 to 3 allows all five.
    for (int chest : {4, 5, 99, 0, -3}) EXPECT_EQ(RollRarity(chest, s, 0.0f), Rarity::Gold) << chest;

    // Even where Green's threshold is 1, a level-1 chest gives nothing better than Green.
    ItemProbabilitySettings best(400);
    for (int i = 0; i < 2000; ++i) {
        Rarity r = ItemGenerator::GenerateRandomItem(1, best, _skins).Rarity;
        ASSERT_TRUE(r == Rarity::White || r == Rarity::Green) << ToString(r);
    }
}

TEST_F(ItemGeneratorTest, ChestRollDrawsRarityTypeSkinStatsThenAttributes) {
    // Gold: value 0; type 7; skin 3; four stats; kinds 1, 1 (drawn again), 0.
    Random::ScriptFloats({0.0f, 1.0f, 0.0f});
    // Out-of-range scripted values are pulled to the nearest end of the range asked for, so
    // INT_MIN and INT_MAX give the lowest and highest stat without naming the ranges here. The
    // floats go to the rarity (0.0, Gold), then vampirism (1.0, its maximum) and crit (0.0, its
    // minimum), in the order the kinds were picked.
    Random::ScriptInts({7, 3, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 1, 1, 0});
    Item item = ItemGenerator::GenerateRandomItem(2 + 2, ItemProbabilitySettings(0), _skins);
    EXPECT_EQ(Random::ScriptedIntsLeft(), 0u);
    EXPECT_EQ(Random::ScriptedFloatsLeft(), 0u);
    EXPECT_EQ(item.Rarity, Rarity::Gold);
    EXPECT_EQ(item.Type, ItemType::Shotgun);
    EXPECT_EQ(item.Level, 4);
    EXPECT_EQ(item.SkinId, 3);
    EXPECT_EQ(item.Stats.Attack, 5 * 7);
    EXPECT_EQ(item.Stats.Defense, 5 * 7);
    EXPECT_EQ(item.Stats.Health, 5 * 16);
    EXPECT_EQ(item.Stats.Speed, 5 * 8);
    // The price takes no draw: the nine integers are used up by type, skin, four stats and three
    // kind draws.
    EXPECT_EQ(item.Stats.Price, 200);
    EXPECT_EQ(item.AdditionalAttributes.Vampirism, 2.0f);
    EXPECT_EQ(item.AdditionalAttributes.CritChance, 0.1f);
}

TEST_F(ItemGeneratorTest, GivenTypeOrRaritySkipsItsDraw) {
    ItemProbabilitySettings s(0);
    // Type and rarity given: skin first.
    Random::ScriptInts({2, 1, 1, 1, 1});
    Item a = ItemGenerator::GenerateItemTypeWithRarity(1, _skins, ItemType::Legs, Rarity::White);
    EXPECT_EQ(Random::ScriptedIntsLeft(), 0u);
    EXPECT_EQ(a.Type, ItemType::Legs);
    EXPECT_EQ(a.Rarity, Rarity::White);
    EXPECT_EQ(a.SkinId, 2);

    // Type given: the rarity value comes first, over all five rarities.
    Random::ScriptFloats({s.PurpleChance()});
    Random::ScriptInts({5, 1, 1, 1, 1, /*count*/ 1, /*kind*/ 0});
    // The chest cap does not apply on this path: level 1 still yields Purple, where a level-1
    // chest would stop at Green.
    Item b = ItemGenerator::GenerateSpecificTypeItem(1, s, _skins, ItemType::Vest);
    EXPECT_EQ(Random::ScriptedIntsLeft(), 0u);
    EXPECT_EQ(b.Type, ItemType::Vest);
    EXPECT_EQ(b.Rarity, Rarity::Purple);
    EXPECT_EQ(b.SkinId, 5);
    // The only scripted float went to the rarity, so the crit value comes from the seeded
    // generator and just its sign can be checked.
    EXPECT_GT(b.AdditionalAttributes.CritChance, 0.0f);

    // Rarity given: the type comes first.
    Random::ClearScript();
    Random::ScriptInts({9, 4, 1, 1, 1, 1});
    Item c = ItemGenerator::GenerateItemRarityRandom(1, Rarity::Green, _skins);
    EXPECT_EQ(Random::ScriptedIntsLeft(), 0u);
    EXPECT_EQ(c.Type, ItemType::Grenade);
    EXPECT_EQ(c.SkinId, 4);

    // Four items of six draws each: type, skin, four stats. The type draw counts from the start of
    // its own group, so 0 means Head among clothing but Pistol among weapons, and 3 is Grenade,
    // the last weapon, although its enum value is 9.
    Random::ScriptInts({0, 1, 1, 1, 1, 1, 5, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 3, 1, 1, 1, 1, 1});
    EXPECT_EQ(ItemGenerator::GenerateItemRarityClothingItem(1, Rarity::White, _skins).Type, ItemType::Head);
    EXPECT_EQ(ItemGenerator::GenerateItemRarityClothingItem(1, Rarity::White, _skins).Type, ItemType::Boots);
    EXPECT_EQ(ItemGenerator::GenerateItemRarityWeaponItem(1, Rarity::White, _skins).Type, ItemType::Pistol);
    EXPECT_EQ(ItemGenerator::GenerateItemRarityWeaponItem(1, Rarity::White, _skins).Type, ItemType::Grenade);
    EXPECT_EQ(Random::ScriptedIntsLeft(), 0u);

    // The casts rely on the enum order: clothing is 0 to 5 and weapons are 6 to 9. Reordering
    // ItemType would break these bounds.
    for (int i = 0; i < 500; ++i) {
        int clothing = static_cast<int>(ItemGenerator::GenerateItemRarityClothingItem(1, Rarity::White, _skins).Type);
        int weapon = static_cast<int>(ItemGenerator::GenerateItemRarityWeaponItem(1, Rarity::White, _skins).Type);
        ASSERT_TRUE(clothing >= 0 && clothing <= 5);
        ASSERT_TRUE(weapon >= 6 && weapon <= 9);
    }
}

TEST_F(ItemGeneratorTest, SkinIsOneToCountMinusOne) {
    ItemSkinCounts skins(5);
    // The extremes land on the ends of the skin range, 1 and 5 - 1 = 4. Stats are left to the
    // seeded generator.
    Random::ScriptInts({INT_MIN});
    EXPECT_EQ(ItemGenerator::GenerateItemTypeWithRarity(1, skins, ItemType::Head, Rarity::White).SkinId, 1);
    Random::ScriptInts({INT_MAX});
    EXPECT_EQ(ItemGenerator::GenerateItemTypeWithRarity(1, skins, ItemType::Head, Rarity::White).SkinId, 4);
    Random::ClearScript();
    // Indexed by skin number, so slot 0 stays unused.
    bool seen[5] = {};
    for (int i = 0; i < 400; ++i) {
        int skin = ItemGenerator::GenerateRandomItem(4, ItemProbabilitySettings(0), skins).SkinId;
        ASSERT_GE(skin, 1);
        ASSERT_LE(skin, 4);
        seen[skin] = true;
    }
    EXPECT_TRUE(seen[1] && seen[2] && seen[3] && seen[4]);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

TEST_F(ItemGeneratorTest, TooFewSkinsGiveSkinOneAndAnErrorWithoutADraw) {
    ItemSkinCounts skins(4);
    // With a count of 1 or 0 the range from 1 to count - 1 holds no number, so skin 1 is used as a
    // fallback.
    skins.Set(ItemType::Rifle, 1);
    skins.Set(ItemType::Boots, 0);
    for (ItemType type : {ItemType::Rifle, ItemType::Boots}) {
        // Drops the previous round's messages, so the error found below must come from this type.
        Log::ClearCaptured();
        // Only the four stat draws are made.
        Random::ScriptInts({3, 3, 3, 3});
        Item item = ItemGenerator::GenerateItemTypeWithRarity(2, skins, type, Rarity::White);
        EXPECT_EQ(Random::ScriptedIntsLeft(), 0u);
        EXPECT_EQ(item.SkinId, 1);
        EXPECT_EQ(item.Stats.Attack, 3);
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "ItemGenerator.GetRandomItemSkinByType: item type " + ToString(type)));
    }
}

TEST_F(ItemGeneratorTest, LevelBelowOneIsReported) {
    // The level is only reported, not refused: an item is still generated.
    ItemGenerator::GenerateRandomItem(0, ItemProbabilitySettings(0), _skins);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "ItemGenerator.GenerateRandomItem: level 0 is below 1."));
}

TEST_F(ItemGeneratorTest, ChestRollsMatchTheEffectiveOddsAtDropChanceZero) {
    // 75 % White, 15 % Green, 7.5 % Blue, 2.49 % Purple, 0.01 % Gold.
    Random::InitState(12345);
    constexpr int rolls = 200000;
    std::array<int, RarityCount> counts{};
    std::array<int, ItemTypeCount> types{};
    ItemProbabilitySettings s(0);
    // Each chance is the gap between neighbouring thresholds, for example Green 25 - 10 = 15 % and
    // Purple 2.5 - 0.01 = 2.49 %.
    const std::array<double, RarityCount> odds = ItemGenerator::RarityOdds(4, s);
    for (int i = 0; i < rolls; ++i) {
        Item item = ItemGenerator::GenerateRandomItem(4, s, _skins);
        ++counts[static_cast<size_t>(item.Rarity)];
        ++types[static_cast<size_t>(item.Type)];
    }
    for (int r = 0; r < RarityCount; ++r) {
        double mean = rolls * odds[r];
        // Standard deviation of a binomial count. Gold expects 200000 * 0.0001 = 20 with a
        // deviation near 4.5, so roughly 3 to 37 pass, while White's 150000 may be off by about
        // 775.
        double sd = std::sqrt(rolls * odds[r] * (1.0 - odds[r]));
        EXPECT_NEAR(counts[static_cast<size_t>(r)], mean, 4.0 * sd) << ToString(static_cast<Rarity>(r));
    }
    for (int t = 0; t < ItemTypeCount; ++t) {
        // The ten types are equally likely: 20000 each, give or take about 537.
        double mean = rolls / 10.0;
        EXPECT_NEAR(types[static_cast<size_t>(t)], mean, 4.0 * std::sqrt(rolls * 0.1 * 0.9));
    }
}
