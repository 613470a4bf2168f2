/*
 * Opens three chests in a booted lobby and compares the open-chests quest in memory with its
 * record in the save file. One helper finds the live quest in the quest manager, the other rereads
 * the file. The compare popup left by an opening is answered with Equip before the next chest.
 */
#include <gtest/gtest.h>

#include "Quests/QuestManager.h"
#include "support/LobbyFixture.h"

namespace {
class ChestQuestTest : public LobbyFixture {
protected:
    Quest* OpenChestsQuest() {
        for (const auto& q : QuestManager::instance->Quests())
            if (q->questType == QuestType::OpenChests) return q.get();
        return nullptr;
    }
    // The stored record of the open-chests quest.
    engine::save::Record Stored() {
        for (const auto& r : File().GetRecords("quests"))
            if (r.value("questType", -1) == int(QuestType::OpenChests)) return r;
        return {};
    }
};
}  // namespace

TEST_F(ChestQuestTest, EachOpenedChestAdvancesTheDailyQuestAtTheEndOfItsOpeningUntilItIsComplete) {
    BootFrom("quests.json");
    Quest* quest = OpenChestsQuest();
    ASSERT_NE(quest, nullptr);
    // From 1 of 3, two openings reach the target and the third one tests the cap.
    quest->targetAmount = 3;
    quest->currentAmount = 1;
    quest->isCompleted = false;

    Tap("Game/LobbyCanvas/ChestButton");
    EXPECT_EQ(quest->currentAmount, 1) << "not while the loot box still plays";
    // 150 frames are 2.5 s, enough for the 2 s box clip to end.
    Frames(150);
    EXPECT_EQ(quest->currentAmount, 2);
    EXPECT_FALSE(quest->isCompleted);
    EXPECT_EQ(Stored().value("currentAmount", -1), 2) << "stored at once";
    Tap(Compare()->equipButton->gameObject().Path());

    OpenChest();
    EXPECT_EQ(quest->currentAmount, 3);
    EXPECT_TRUE(quest->isCompleted);
    EXPECT_TRUE(Stored().value("isCompleted", false));
    Tap(Compare()->equipButton->gameObject().Path());

    OpenChest();
    EXPECT_EQ(quest->currentAmount, 3) << "a completed quest counts no further";
    EXPECT_EQ(Stored().value("currentAmount", -1), 3);
}
