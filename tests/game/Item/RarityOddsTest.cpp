/*
 * Checks the chance of each rarity for a chest level and a drop chance level, both as numbers from
 * ItemGenerator::RarityOdds and as the texts DropChancePanel shows. The tables fix exact rows and
 * the number format, while a sweep over many levels checks that the odds stay a valid
 * distribution.
 */
#include <gtest/gtest.h>

#include "Item/ItemGenerator.h"
#include "UI/DropChancePanel.h"

namespace {
std::string Row(int chestLevel, int dropChanceLevel) {
    auto texts = DropChancePanel::ChanceTexts(chestLevel, ItemProbabilitySettings(dropChanceLevel));
    std::string row;
    for (const auto& t : texts) row += (row.empty() ? "" : " ") + t;
    return row;
}
}  // namespace

TEST(RarityOddsTest, TheOddsOfTheNextChestAsThePanelShowsThem) {
    struct Case {
        int chest, level;
        const char* row;  // White to Gold
    };
    // Each level takes half a point from White. With chest 4 it is split 0.25, 0.24 and 0.01 over
    // the last three columns, so level 10 turns 7.5, 2.49 and 0.01 into 10, 4.89 and 0.11. Chest 9
    // reads like chest 4.
    const Case cases[] = {
        {1, 0, "75% 25% 0% 0% 0%"},
        {1, 10, "70% 30% 0% 0% 0%"},
        {2, 0, "75% 15% 10% 0% 0%"},
        {3, 0, "75% 15% 7.5% 2.5% 0%"},
        {4, 0, "75% 15% 7.5% 2.49% 0.01%"},
        {4, 1, "74.5% 15% 7.75% 2.73% 0.02%"},
        {4, 5, "72.5% 15% 8.75% 3.69% 0.06%"},
        {4, 10, "70% 15% 10% 4.89% 0.11%"},
        {9, 10, "70% 15% 10% 4.89% 0.11%"},
        // Half the chests are White at level 50; from 150 Green's threshold reaches 1 and White is gone.
        {4, 50, "50% 15% 20% 14.49% 0.51%"},
        {1, 150, "0% 100% 0% 0% 0%"},
        {4, 150, "0% 15% 45% 38.49% 1.51%"},
    };
    for (const Case& c : cases) EXPECT_EQ(Row(c.chest, c.level), c.row) << "chest " << c.chest << ", level " << c.level;
}

TEST(RarityOddsTest, EveryRowSumsToOne) {
    for (int chest = 0; chest <= 5; ++chest)
        for (int level : {0, 1, 5, 10, 50, 149, 150, 151, 400, 100000}) {
            auto odds = ItemGenerator::RarityOdds(chest, ItemProbabilitySettings(level));
            double sum = 0.0;
            for (double o : odds) {
                // Checked separately, since a negative share could be hidden by a larger one and
                // still sum to 1.
                EXPECT_GE(o, 0.0);
                sum += o;
            }
            EXPECT_NEAR(sum, 1.0, 1e-6) << "chest " << chest << ", level " << level;
        }
}

TEST(RarityOddsTest, ChanceTextFormat) {
    // At most three decimals, trailing zeros dropped, and no minus sign for negative zero.
    const std::pair<double, const char*> cases[] = {
        {0.75, "75%"}, {0.0249, "2.49%"}, {0.0001, "0.01%"}, {0.123456, "12.346%"}, {0.0, "0%"}, {1.0, "100%"}, {-0.0, "0%"}};
    for (auto [chance, text] : cases) EXPECT_EQ(DropChancePanel::FormatChance(chance), text) << chance;
}
