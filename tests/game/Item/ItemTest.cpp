/*
 * Pins down how an Item rolls its stats, is priced and scored, prints its values and survives a
 * trip through JSON. Most tests build an Item or ItemStats and compare it with tables of expected
 * numbers, while the JSON tests pass ToJson output or handwritten records to Item::FromJson and
 * inspect the optional that comes back. The random source and the log are global state, so the
 * fixture resets both around every test. Scripted draws must be queued before the Item is
 * constructed, because the constructor is what consumes them.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "Item/Item.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

using engine::Log;
using engine::LogLevel;
using engine::Random;

namespace {

// Keeps tests independent of their order: a leftover scripted draw or captured warning from one
// test would otherwise change the rolls or the log counts seen by the next.
class ItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::ClearScript();
        // The fixed seed makes the unscripted rolls repeat from run to run, so a failure in the
        // range or round-trip tests can be reproduced.
        Random::InitState(2024);
        Log::StartCapture();
    }
    void TearDown() override {
        Random::ClearScript();
        Log::StopCapture();
    }
};

// Comparing bit patterns is stricter than operator==: it tells -0.0f from 0.0f and accepts no
// rounding difference, which the round-trip tests rely on.
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

// Uses EXPECT rather than ASSERT so that one failing item reports every field that differs. The
// three floats go through Bits, since a plain comparison would let a lost minus sign on zero pass.
void ExpectSameItem(const Item& expected, const Item& actual) {
    EXPECT_EQ(expected.Type, actual.Type);
    EXPECT_EQ(expected.Rarity, actual.Rarity);
    EXPECT_EQ(expected.Level, actual.Level);
    EXPECT_EQ(expected.SkinId, actual.SkinId);
    EXPECT_EQ(expected.Stats.Attack, actual.Stats.Attack);
    EXPECT_EQ(expected.Stats.Defense, actual.Stats.Defense);
    EXPECT_EQ(expected.Stats.Health, actual.Stats.Health);
    EXPECT_EQ(expected.Stats.Speed, actual.Stats.Speed);
    EXPECT_EQ(expected.Stats.Price, actual.Stats.Price);
    EXPECT_EQ(Bits(expected.Stats.TotalCombatPower), Bits(actual.Stats.TotalCombatPower));
    EXPECT_EQ(Bits(expected.AdditionalAttributes.CritChance), Bits(actual.AdditionalAttributes.CritChance));
    EXPECT_EQ(Bits(expected.AdditionalAttributes.Vampirism), Bits(actual.AdditionalAttributes.Vampirism));
}

// One expected row: the pairs hold the lowest and highest value a stat may take, both inclusive,
// and price is the exact result for that rarity and level.
struct StatRange {
    Rarity rarity;
    int level;
    int attack[2], defense[2], health[2], speed[2];
    int price;
};

// Within a row the four ranges share their lower bound and differ in width, which is 5, 3, 9 and 1
// times the rarity's price factor. Gold has factor 5, so at level 3 attack spans 25 to 25 + 25 =
// 50 and health 25 to 25 + 45 = 70.
const StatRange kStatRanges[] = {
    {Rarity::White, 1, {1, 6}, {1, 4}, {1, 10}, {1, 2}, 10},
    {Rarity::Gold, 3, {25, 50}, {25, 40}, {25, 70}, {25, 30}, 150},
    {Rarity::Purple, 5, {36, 56}, {36, 48}, {36, 72}, {36, 40}, 200},
};

}  // namespace

TEST_F(ItemTest, StatsAreDrawnAttackDefenseHealthSpeedWithinTheirInclusiveRanges) {
    for (const auto& c : kStatRanges) {
        SCOPED_TRACE(ToString(c.rarity) + " level " + std::to_string(c.level));
        // A scripted value outside the requested range is expected to come back as the nearest
        // bound, so INT_MIN yields the lowest roll and INT_MAX the highest without the test
        // knowing the bounds in advance.
        Random::ScriptInts({INT_MIN, INT_MIN, INT_MIN, INT_MIN});
        Item low(ItemType::Rifle, c.rarity, c.level, 2);
        EXPECT_EQ(low.Stats.Attack, c.attack[0]);
        EXPECT_EQ(low.Stats.Defense, c.defense[0]);
        EXPECT_EQ(low.Stats.Health, c.health[0]);
        EXPECT_EQ(low.Stats.Speed, c.speed[0]);
        EXPECT_EQ(low.Stats.Price, c.price);

        Random::ScriptInts({INT_MAX, INT_MAX, INT_MAX, INT_MAX});
        Item high(ItemType::Rifle, c.rarity, c.level, 2);
        EXPECT_EQ(high.Stats.Attack, c.attack[1]);
        EXPECT_EQ(high.Stats.Defense, c.defense[1]);
        EXPECT_EQ(high.Stats.Health, c.health[1]);
        EXPECT_EQ(high.Stats.Speed, c.speed[1]);
        // Nothing may remain queued here, or the leftover would be taken by the first stat of the
        // next row.
        EXPECT_EQ(Random::ScriptedIntsLeft(), 0u);
    }

    // Distinct values show which draw lands in which stat; exactly four draws are made.
    Random::ScriptInts({3, 2, 5, 1, 77});
    // The values 3, 2, 5 and 1 all lie inside the White level 1 ranges, so none is clamped and
    // each can be recognised in its stat. The fifth value, 77, is there to stay unused.
    Item item(ItemType::Head, Rarity::White, 1, 1);
    EXPECT_EQ(item.Stats.Attack, 3);
    EXPECT_EQ(item.Stats.Defense, 2);
    EXPECT_EQ(item.Stats.Health, 5);
    EXPECT_EQ(item.Stats.Speed, 1);
    EXPECT_EQ(Random::ScriptedIntsLeft(), 1u);
    EXPECT_EQ(item.Type, ItemType::Head);
    EXPECT_EQ(item.SkinId, 1);
    EXPECT_EQ(item.AdditionalAttributes, AdditionalAttributes());
}

// Tracks the smallest and largest value of each stat over 2000 items. Equality with the table
// bounds proves two things at once: no roll left its range, and both ends are reachable, which an
// exclusive upper bound would break. The widest range, health from 1 to 10, has ten values, so
// 2000 draws leave ample room to hit both ends.
TEST_F(ItemTest, UnscriptedRollsStayInRangeAndReachBothEnds) {
    const auto& c = kStatRanges[0];
    int seenMin[4] = {INT_MAX, INT_MAX, INT_MAX, INT_MAX};
    int seenMax[4] = {INT_MIN, INT_MIN, INT_MIN, INT_MIN};
    for (int i = 0; i < 2000; ++i) {
        Item item(ItemType::Boots, c.rarity, c.level, 1);
        int v[4] = {item.Stats.Attack, item.Stats.Defense, item.Stats.Health, item.Stats.Speed};
        for (int s = 0; s < 4; ++s) {
            seenMin[s] = std::min(seenMin[s], v[s]);
            seenMax[s] = std::max(seenMax[s], v[s]);
        }
    }
    EXPECT_EQ(seenMin[0], c.attack[0]);
    EXPECT_EQ(seenMax[0], c.attack[1]);
    EXPECT_EQ(seenMin[1], c.defense[0]);
    EXPECT_EQ(seenMax[1], c.defense[1]);
    EXPECT_EQ(seenMin[2], c.health[0]);
    EXPECT_EQ(seenMax[2], c.health[1]);
    EXPECT_EQ(seenMin[3], c.speed[0]);
    EXPECT_EQ(seenMax[3], c.speed[1]);
}

// The factor runs from 1 for White to 5 for Gold: 5 * 4 * 10 = 200 for Purple at level 5. Level 0
// gives a price of 0, and a product beyond int stops at INT_MAX instead of wrapping.
TEST_F(ItemTest, PriceIsLevelTimesRarityFactorTimesTenAndSaturates) {
    EXPECT_EQ(Item::CalculatePrice(1, Rarity::White), 10);
    EXPECT_EQ(Item::CalculatePrice(5, Rarity::Purple), 200);
    EXPECT_EQ(Item::CalculatePrice(3, Rarity::Gold), 150);
    EXPECT_EQ(Item::CalculatePrice(0, Rarity::Gold), 0);
    EXPECT_EQ(Item::CalculatePrice(INT_MAX, Rarity::Gold), INT_MAX);
    // An absurd level must not overflow the stat bounds either.
    Item huge(ItemType::Head, Rarity::Gold, INT_MAX, 1);
    EXPECT_EQ(huge.Stats.Price, INT_MAX);
    // A wrapped bound would typically show up as a negative roll, so a positive attack is enough
    // here.
    EXPECT_GT(huge.Stats.Attack, 0);
}

// Power is compared by bits because a sum done in double, or in another order, can differ in the
// last place. That difference would reach the saved record.
TEST_F(ItemTest, CombatPowerIsSinglePrecisionInTheFixedOrder) {
    struct Case {
        int attack, defense, health, speed;
        float power;
        int shown;
    };
    const Case cases[] = {
        {6, 4, 10, 2, 11.1999998f, 11},
        {1, 1, 1, 1, 2.0f, 2},
        {25, 25, 25, 25, 50.0f, 50},
        {0, 0, 0, 0, 0.0f, 0},
    };
    for (const auto& c : cases) {
        ItemStats stats(c.attack, c.defense, c.health, c.speed, 0);
        EXPECT_EQ(Bits(stats.TotalCombatPower), Bits(c.power)) << c.attack << "/" << c.defense;
        EXPECT_EQ(static_cast<int>(stats.TotalCombatPower), c.shown);
    }
    ItemStats eleven(6, 4, 10, 2, 0);
    // The float nearest to 11.2 lies just below it, so a result held in double precision would not
    // pass this check.
    EXPECT_LT(static_cast<double>(eleven.TotalCombatPower), 11.2);

    // Defence first, then attack, health, speed: any other order loses the 1 to rounding.
    ItemStats order(100000000, -100000000, 1, 0, 0);
    EXPECT_EQ(order.CalculateCombatPower(1.0f, 1.0f, 1.0f, 1.0f), 1.0f);
    // The counterpart: 100000000 + 0 + 1 stays 100000000 in single precision, and subtracting the
    // speed term then leaves 0. A sum in double would give 1.
    ItemStats tail(0, 100000000, 1, -100000000, 0);
    EXPECT_EQ(tail.CalculateCombatPower(1.0f, 1.0f, 1.0f, 1.0f), 0.0f);
}

TEST_F(ItemTest, StatAndAttributeTexts) {
    ItemStats stats(12, -3, 0, 7, 0);
    EXPECT_EQ(stats.AttackString(), "12");
    EXPECT_EQ(stats.DefenseString(), "-3");
    EXPECT_EQ(stats.HealthString(), "0");
    EXPECT_EQ(stats.SpeedString(), "7");

    // Ties follow the short decimal form and go to the even digit: 0.125 becomes 0.12, but 0.135
    // becomes 0.14. The value 9.995f is stored slightly below 9.995 and is still expected as
    // 10.00, so formatting the exact stored value would fail here.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0.00 %"},   {0.1f, "0.10 %"},  {5.0f, "5.00 %"},     {1.994f, "1.99 %"},
        {0.125f, "0.12 %"}, {0.135f, "0.14 %"}, {4.999f, "5.00 %"},  {9.995f, "10.00 %"},
        {2.0f, "2.00 %"},   {0.01f, "0.01 %"},  {123.456f, "123.46 %"},
    };
    for (auto [value, text] : cases) {
        EXPECT_EQ(AdditionalAttributes(value, 0.0f).CritString(), text) << value;
        EXPECT_EQ(AdditionalAttributes(0.0f, value).VampirismString(), text) << value;
    }
}

TEST_F(ItemTest, RecordHasItsMembersInOrderWithEnumeratorsAsNumbers) {
    Item item;
    item.Type = ItemType::Pistol;
    item.Rarity = Rarity::Purple;
    item.Level = 5;
    item.SkinId = 2;
    item.Stats = ItemStats(6, 4, 10, 2, 200);
    item.AdditionalAttributes = AdditionalAttributes(0.1f, 0.0f);
    // The whole text is compared, so spacing, member order and number style are all part of the
    // format: 11.1999998f is written as 11.2, and a zero float keeps its decimal as 0.0.
    EXPECT_EQ(item.ToJson(),
              R"({"Type":6,"Rarity":3,"Level":5,"SkinId":2,)"
              R"("Stats":{"Attack":6,"Defense":4,"Health":10,"Speed":2,"TotalCombatPower":11.2,"Price":200},)"
              R"("AdditionalAttributes":{"CritChance":0.1,"Vampirism":0.0}})");

    // Any JSON reader sees the same members in the same order, and the same floats.
    item.AdditionalAttributes.Vampirism = 7.038531e-26f;
    // ordered_json keeps members in the order they were read; the default nlohmann type sorts keys
    // and would hide a wrong order.
    auto doc = nlohmann::ordered_json::parse(item.ToJson());
    std::vector<std::string> keys, statKeys, attributeKeys;
    for (auto& [key, value] : doc.items()) keys.push_back(key);
    for (auto& [key, value] : doc["Stats"].items()) statKeys.push_back(key);
    for (auto& [key, value] : doc["AdditionalAttributes"].items()) attributeKeys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"Type", "Rarity", "Level", "SkinId", "Stats", "AdditionalAttributes"}));
    EXPECT_EQ(statKeys,
              (std::vector<std::string>{"Attack", "Defense", "Health", "Speed", "TotalCombatPower", "Price"}));
    EXPECT_EQ(attributeKeys, (std::vector<std::string>{"CritChance", "Vampirism"}));
    EXPECT_EQ(Bits(doc["Stats"]["TotalCombatPower"].get<float>()), Bits(11.1999998f));
    // This reader parses the number as a double and then narrows it. The shortest float text for
    // this value would narrow to a neighbouring float, so the writer has to emit digits that
    // survive both steps.
    EXPECT_EQ(Bits(doc["AdditionalAttributes"]["Vampirism"].get<float>()), Bits(7.038531e-26f));
}

TEST_F(ItemTest, RecordRoundTripsBitForBit) {
    std::vector<Item> items;
    for (int i = 0; i < 300; ++i) {
        // The modulo steps cycle through the enumerators and skins while the level climbs from 1
        // to 300, mixing many combinations without nested loops.
        Item item(static_cast<ItemType>(i % ItemTypeCount), static_cast<Rarity>(i % RarityCount), 1 + i, i % 7);
        item.AdditionalAttributes = AdditionalAttributes(Random::Range(0.1f, 5.0f), Random::Range(0.01f, 2.0f));
        items.push_back(item);
    }
    // Floats whose text forms are awkward: the one whose shortest form does not survive a trip
    // through a double, subnormals, the extremes and a negative zero.
    const float awkward[] = {7.038531e-26f, -7.038531e-26f, FLT_TRUE_MIN, FLT_MIN, FLT_MAX, -FLT_MAX,
                             -0.0f,         1.0f / 3.0f,    11.1999998f,  0.1f,    16777217.0f};
    for (float f : awkward) {
        Item item;
        item.Stats.TotalCombatPower = f;
        item.AdditionalAttributes = AdditionalAttributes(f, -f);
        items.push_back(item);
    }
    for (const Item& item : items) {
        auto back = Item::FromJson(item.ToJson());
        // Must be an ASSERT, because the next line dereferences the optional.
        ASSERT_TRUE(back.has_value()) << item.ToJson();
        ExpectSameItem(item, *back);
    }
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
}

TEST_F(ItemTest, ReadingMatchesByNameKeepsStoredValuesAndDrawsNothing) {
    // Members out of order, price and power that disagree with the formulas, stats missing.
    // Unknown members, nested or not, are passed over.
    const char* json = R"({"AdditionalAttributes":{"Vampirism":1.5},"Stats":{"Price":7,"TotalCombatPower":999.5,)"
                       R"("Extra":[1,{"Attack":5}],"Attack":1},"Note":{"Level":9,"Stats":{}},"SkinId":3,)"
                       R"("Level":2,"Rarity":4,"Flag":true,"Type":9})";
    // Queued values act as a probe: if FromJson built its result through the rolling constructor,
    // some would be gone afterwards.
    Random::ScriptInts({42});
    Random::ScriptFloats({0.5f});
    auto item = Item::FromJson(json);
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(Random::ScriptedIntsLeft(), 1u);
    EXPECT_EQ(Random::ScriptedFloatsLeft(), 1u);
    EXPECT_EQ(item->Type, ItemType::Grenade);
    EXPECT_EQ(item->Rarity, Rarity::Gold);
    EXPECT_EQ(item->Level, 2);
    EXPECT_EQ(item->SkinId, 3);
    EXPECT_EQ(item->Stats.Attack, 1);
    EXPECT_EQ(item->Stats.Defense, 0);
    EXPECT_EQ(item->Stats.Health, 0);
    EXPECT_EQ(item->Stats.Speed, 0);
    EXPECT_EQ(item->Stats.Price, 7);
    EXPECT_EQ(item->Stats.TotalCombatPower, 999.5f);
    EXPECT_EQ(item->AdditionalAttributes.CritChance, 0.0f);
    EXPECT_EQ(item->AdditionalAttributes.Vampirism, 1.5f);

    // An empty object is valid and equals a default Item, so every member is optional when
    // reading.
    auto empty = Item::FromJson("{}");
    ASSERT_TRUE(empty.has_value());
    ExpectSameItem(Item(), *empty);
}

TEST_F(ItemTest, InvalidRecordsGiveNothingAndAWarning) {
    // Covers broken syntax, a root that is not an object, wrong value kinds, enumerators outside 0
    // to 9 and 0 to 4, numbers too large for int or float, and text after the closing brace. One
    // bad member rejects the whole record rather than falling back to a default.
    const char* cases[] = {
        "",
        "not json",
        "[1, 2]",
        "42",
        R"({"Type":)",
        R"({"Type":"Head"})",
        R"({"Type":10})",
        R"({"Rarity":-1})",
        R"({"Rarity":5})",
        R"({"Level":1.5})",
        R"({"Level":3000000000})",
        R"({"SkinId":-3000000000})",
        R"({"Stats":5})",
        R"({"Stats":{"Price":null}})",
        R"({"Stats":{"TotalCombatPower":1e300}})",
        R"({"AdditionalAttributes":[]})",
        R"({"AdditionalAttributes":{"CritChance":"0.5"}})",
        R"({"Stats":{"Attack":{"x":1}}})",
        R"({"Type":1} trailing)",
    };
    for (const char* json : cases) {
        // Cleared per case, so a warning from an earlier record cannot satisfy the check for this
        // one.
        Log::ClearCaptured();
        EXPECT_FALSE(Item::FromJson(json).has_value()) << json;
        EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Item.FromJson")) << json;
    }
}

TEST_F(ItemTest, EnumeratorNames) {
    EXPECT_EQ(ToString(ItemType::Head), "Head");
    EXPECT_EQ(ToString(ItemType::Grenade), "Grenade");
    // A value without an enumerator prints as its number, negative ones included, so ToString
    // always has something readable to return for logs and test traces.
    EXPECT_EQ(ToString(static_cast<ItemType>(12)), "12");
    EXPECT_EQ(ToString(Rarity::White), "White");
    EXPECT_EQ(ToString(Rarity::Gold), "Gold");
    EXPECT_EQ(ToString(static_cast<Rarity>(-1)), "-1");
}
