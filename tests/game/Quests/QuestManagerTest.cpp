/*
 * Runs the daily quests inside a booted game: drawing six, counting progress, paying claims,
 * sorting, resetting after a day and reloading the saved list. Tests boot from a fixture save or a
 * fresh one, act on the manager or tap through the lobby, then read the quest list, save records,
 * badge and popup texts. Time and chance are scripted: the device clock is moved by hand and draws
 * are queued, after which frames must run for the manager's tick to react. The last test checks
 * template loading without a boot.
 */
#include <gtest/gtest.h>

#include <set>

#include "Quests/DailyQuestPanel.h"
#include "Quests/QuestManager.h"
#include "Quests/QuestUI.h"
#include "QuestsTestSupport.h"
#include "engine/core/Random.h"
#include "engine/ui/Slider.h"

namespace {
// The path resolves only while the popup is open, so a Find on it doubles as the test for open or
// closed.
const char* kPopup = "Game/PopupCanvas/DailyQuestPopup";

class QuestManagerTest : public LobbyEconomyFixture {
protected:
    // Looked up on each call because Restart boots the game again. It is dereferenced unchecked,
    // so BootWith must have run.
    QuestManager& Manager() const { return *QuestManager::instance; }
    std::vector<QuestType> Kinds() const {
        std::vector<QuestType> kinds;
        for (const auto& q : Manager().Quests()) kinds.push_back(q->questType);
        return kinds;
    }
    // Null when the kind is not in the current list. The shared pointer keeps a quest readable
    // even after the manager drops it.
    std::shared_ptr<Quest> Find(QuestType type) const {
        for (const auto& q : Manager().Quests())
            if (q->questType == type) return q;
        return nullptr;
    }
    // Moves the clock past the reset and lets the tick draw with the scripted values.
    void ResetWith(std::deque<int> draws) {
        engine::Random::ScriptInts(std::move(draws));
        // Moves the clock exactly to the reset moment, however much of the day is left.
        engine::DeviceClock::Advance(Manager().ResetMoment().SecondsSince(engine::DeviceClock::Now()));
        // At 60 frames a second, 61 frames are just over one second, enough for the one-second
        // tick to run.
        Frames(61);
    }
    DailyQuestPanel* Panel() const {
        engine::GameObject* o = scene->Find(kPopup);
        return o ? o->GetComponent<DailyQuestPanel>() : nullptr;
    }
    // The popup must be open, since Panel() is used without a null check. The handle is resolved
    // before use, so a row whose object is gone is passed over.
    QuestUI* Row(QuestType type) const {
        for (const auto& h : Panel()->Rows())
            if (QuestUI* r = h.Get(); r && r->GetQuest()->questType == type) return r;
        return nullptr;
    }
};
}  // namespace

TEST_F(QuestManagerTest, DrawsDistinctKindsInDrawOrderWithTheDifficultyTable) {
    BootWith("");
    EXPECT_EQ(Manager().Quests().size(), 6u);
    auto kinds = Kinds();
    // The set drops repeats, so six entries left means six different kinds.
    std::set<QuestType> distinct(kinds.begin(), kinds.end());
    EXPECT_EQ(distinct.size(), 6u);

    // All index draws come first, then one difficulty per kind.
    ResetWith({0, 0, 0, 0, 0, 0, 1, 2, 3, 1, 2, 3});
    // Nothing left over means that exactly twelve values were used: six indices and six
    // difficulties.
    EXPECT_EQ(engine::Random::ScriptedIntsLeft(), 0u);
    // Drawn kinds leave the pool, so index 0 six times takes the next remaining kind each time and
    // gives the order below. The reward is 5 per difficulty level: 5, 10 and 15 for levels 1, 2
    // and 3.
    struct Row {
        QuestType type;
        int difficulty, target, reward;
    } rows[] = {{QuestType::KillEnemies, 1, 20, 5},     {QuestType::KillEnemiesNormal, 2, 30, 10},
                {QuestType::KillEnemiesElite, 3, 9, 15}, {QuestType::CompleteLevels, 1, 5, 5},
                {QuestType::DefeatBosses, 2, 2, 10},     {QuestType::OpenChests, 3, 9, 15}};
    ASSERT_EQ(Manager().Quests().size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        const Quest& q = *Manager().Quests()[i];
        EXPECT_EQ(q.questType, rows[i].type) << i;
        EXPECT_EQ(q.difficultyLevel, rows[i].difficulty) << i;
        EXPECT_EQ(q.targetAmount, rows[i].target) << i;
        EXPECT_EQ(q.rewardAmount, rows[i].reward) << i;
        EXPECT_EQ(q.currentAmount, 0);
        EXPECT_FALSE(q.isCompleted);
    }

    // The two dungeon kinds take the top difficulty without a draw: only four difficulty values go.
    ResetWith({6, 6, 0, 0, 0, 0, 2, 2, 2, 2, 1});
    // Eleven values were queued and six indices plus four difficulties use ten, so the last one
    // must remain. The second index 6 finds the other dungeon kind because taking the first closed
    // the gap.
    EXPECT_EQ(engine::Random::ScriptedIntsLeft(), 1u);
    // Drops the spare value so that it cannot steer a later draw.
    engine::Random::ClearScript();
    for (QuestType t : {QuestType::CompleteDungeonWithoutDamage, QuestType::CompleteDungeonWithLowHealth}) {
        auto q = Find(t);
        ASSERT_TRUE(q) << ToString(t);
        EXPECT_EQ(q->difficultyLevel, 3);
        EXPECT_EQ(q->targetAmount, 1);
        EXPECT_EQ(q->rewardAmount, 15);
    }
}

TEST_F(QuestManagerTest, ProgressCountsOnlyOpenDrawnQuestsAndCompletesOnce) {
    BootWith("quests.json");
    auto kill = Find(QuestType::KillEnemies);  // 17/40
    Manager().IncrementQuestProgress(QuestType::KillEnemies, 1);
    EXPECT_EQ(kill->currentAmount, 18);
    // The new amount is in the save cache straight after the call, without waiting for a flush.
    EXPECT_EQ(Save().GetRecords("quests")[0]["currentAmount"], 18);

    // A kind not drawn, or a completed quest: no change and nothing written to the cache.
    for (QuestType t : {QuestType::OpenChests, QuestType::KillEnemiesWithЗPistol}) {
        // With the key deleted first, any write by the call would bring it back, so its absence
        // proves that nothing was saved.
        Save().DeleteKey("quests");
        Manager().IncrementQuestProgress(t, 1);
        EXPECT_FALSE(Save().HasKey("quests")) << ToString(t);
    }
    EXPECT_EQ(Find(QuestType::OpenChests)->currentAmount, 3);

    auto elite = Find(QuestType::KillEnemiesElite);  // 8/9
    // Clears earlier log lines, so the count below covers only this loop.
    engine::Log::ClearCaptured();
    // The first step takes 8/9 to 9/9 and completes the quest; the other two must neither raise
    // the amount nor log again.
    for (int i = 0; i < 3; ++i) Manager().IncrementQuestProgress(QuestType::KillEnemiesElite, 1);
    EXPECT_TRUE(elite->isCompleted);
    EXPECT_EQ(elite->currentAmount, 9);
    int lines = 0;
    for (const auto& e : engine::Log::Captured()) lines += e.message == "Quest completed: Kill elite enemies";
    EXPECT_EQ(lines, 1);
    // The chests quest was already complete in the fixture, and the elite quest makes two waiting
    // to be claimed.
    EXPECT_EQ(Badge("DailyQuestButton"), 2);

    // Past the target the count shows it while the bar stays full.
    Manager().IncrementQuestProgress(QuestType::KillEnemiesWithЗRifle, 9);  // 3 + 9 of 10
    ASSERT_TRUE(Tap("Game/LobbyCanvas/DailyQuestButton"));
    QuestUI* rifle = Row(QuestType::KillEnemiesWithЗRifle);
    ASSERT_TRUE(rifle);
    EXPECT_EQ(TextOf(rifle->gameObject().Path() + "/Count"), "12/10");
    // 12/10 would be 1.2, but the bar's value ends at 1.
    EXPECT_FLOAT_EQ(scene->Find(rifle->gameObject().Path() + "/Progress")->GetComponent<engine::ui::Slider>()->Value(), 1.0f);
}

TEST_F(QuestManagerTest, ClaimPaysOnceAndTheRowGoesAtTheNextOpening) {
    BootWith("quests.json");
    EXPECT_EQ(Badge("DailyQuestButton"), 1);
    // The balance is taken before the claim, so the check does not depend on the amount in the
    // fixture.
    int diamonds = GetBank().Diamonds();
    ASSERT_TRUE(Tap("Game/LobbyCanvas/DailyQuestButton"));
    // The claimed quest went at the press; completed ones come first, then by progress.
    std::vector<QuestType> order;
    for (const auto& h : Panel()->Rows()) order.push_back(h->GetQuest()->questType);
    // Chests is complete and leads. After it come 8/9 (about 0.89), 17/40 (0.425) and 3/10 (0.3),
    // with the bosses quest last.
    EXPECT_EQ(order, (std::vector<QuestType>{QuestType::OpenChests, QuestType::KillEnemiesElite, QuestType::KillEnemies,
                                             QuestType::KillEnemiesWithЗRifle, QuestType::DefeatBosses}));
    // The 2 is the chests quest plus the one claimed earlier, which still counts here although its
    // row is gone.
    EXPECT_EQ(TextOf(std::string(kPopup) + "/Panel/Completed"), "COMPLETED: 2/6");
    EXPECT_EQ(TextOf(std::string(kPopup) + "/Panel/Timer"), "05h 07m");

    QuestUI* chests = Row(QuestType::OpenChests);
    QuestUI* kill = Row(QuestType::KillEnemies);
    EXPECT_FALSE(kill->ClaimButton()->Interactable());
    chests->OnClickClaim();
    chests->OnClickClaim();  // a second press in the same frame
    EXPECT_EQ(GetBank().Diamonds(), diamonds + 5);
    // The reward is zeroed along with the payment, and the record checked below carries the same
    // zero, so the claim survives a restart.
    EXPECT_EQ(chests->GetQuest()->rewardAmount, 0);
    EXPECT_FALSE(chests->ClaimButton()->Interactable());
    EXPECT_TRUE(scene->Find(chests->gameObject().Path() + "/HideFrame")->ActiveSelf());
    // Index 0 is the chests quest here because opening the popup sorted the list; as loaded, that
    // place held the kill quest.
    EXPECT_EQ(Save().GetRecords("quests")[0]["rewardAmount"], 0);
    EXPECT_EQ(Badge("DailyQuestButton"), 1);  // refreshed at the close

    ASSERT_TRUE(Tap(std::string(kPopup) + "/Panel/CloseButton"));
    EXPECT_FALSE(scene->Find(kPopup));
    // -1 means hidden: after the claim no completed quest is waiting.
    EXPECT_EQ(Badge("DailyQuestButton"), -1);

    ASSERT_TRUE(Tap("Game/LobbyCanvas/DailyQuestButton"));
    // Five rows at the first opening, less the chests quest claimed there.
    EXPECT_EQ(Panel()->Rows().size(), 4u);
    EXPECT_FALSE(Row(QuestType::OpenChests));
    // The count of the refresh at the close, which still had the just-claimed quest in the list
    // (the one claimed before went at the first press).
    EXPECT_EQ(TextOf(std::string(kPopup) + "/Panel/Completed"), "COMPLETED: 1/6");
}

TEST_F(QuestManagerTest, SortPutsCompletedFirstThenHigherFractionAndKeepsTies) {
    BootWith("quests.json");
    struct Case {
        std::vector<std::array<int, 3>> quests;  // current, target, completed
        std::vector<int> expected;                // original positions in sorted order
    } cases[] = {
        {{{1, 10, 0}, {3, 3, 1}, {5, 10, 0}}, {1, 2, 0}},
        {{{2, 4, 0}, {5, 10, 0}, {1, 2, 0}}, {0, 1, 2}},          // equal fractions keep list order
        {{{12, 10, 1}, {1, 1, 1}, {0, 5, 0}}, {0, 1, 2}},         // completed ones by fraction too
        {{{0, 3, 0}, {0, 9, 0}, {2, 3, 0}}, {2, 0, 1}},
    };
    // In the first case quest 1 is complete and leads, then quest 2 at 5/10 beats quest 0 at 1/10,
    // which gives 1, 2, 0.
    for (const auto& c : cases) {
        std::vector<Quest> saved;
        for (size_t i = 0; i < c.quests.size(); ++i) {
            Quest q;
            // The name carries the original position through the save and the sort, so the order
            // can be read back as numbers.
            q.questName = std::to_string(i);
            // Each quest needs its own kind, because loading drops a kind that appears twice.
            q.questType = QuestType(i);
            q.currentAmount = c.quests[i][0];
            q.targetAmount = c.quests[i][1];
            q.isCompleted = c.quests[i][2] != 0;
            // A non-zero reward keeps the completed quests unclaimed.
            q.rewardAmount = 5;
            saved.push_back(q);
        }
        // An hour ahead lies within the one-day limit and is not yet due, so the restart loads
        // this list instead of drawing a new one.
        engine::DateTime at = engine::DeviceClock::Now().AddSeconds(3600);
        Save().SetRecords("quests", {});
        SaveManager::instance->Quests(true, saved, at);
        Restart();
        Manager().SortQuests();
        std::vector<int> order;
        for (const auto& q : Manager().Quests()) order.push_back(std::stoi(q->questName));
        EXPECT_EQ(order, c.expected);
    }
}

TEST_F(QuestManagerTest, ResetsAtTheMomentAndClosesAnOpenPopup) {
    BootWith("quests.json");
    ASSERT_TRUE(Tap("Game/LobbyCanvas/DailyQuestButton"));
    // The fixture's reset lies 5 h 07 min after the golden clock, so this stops one second short
    // of it.
    engine::DeviceClock::Advance(5 * 3600 + 7 * 60 - 1);
    Frames(61);
    // Frames do not move the overridden clock: after 61 of them the timer still shows one second.
    EXPECT_EQ(TextOf(std::string(kPopup) + "/Panel/Timer"), "00m 01s");
    EXPECT_TRUE(Find(QuestType::OpenChests));
    engine::DeviceClock::Advance(1);
    Frames(61);
    EXPECT_FALSE(scene->Find(kPopup));
    EXPECT_EQ(Manager().Quests().size(), 6u);
    EXPECT_EQ(Badge("DailyQuestButton"), -1);
    // The next reset is counted from now, a full day of 86400 seconds. The clock stands still, so
    // the moments can be compared exactly.
    EXPECT_EQ(Manager().ResetMoment(), engine::DeviceClock::Now().AddSeconds(86400));
    for (const auto& q : Manager().Quests()) EXPECT_EQ(q->currentAmount, 0);
}

TEST_F(QuestManagerTest, SavedListRoundTripsInMemberOrderWithTheTypeAsNumber) {
    BootWith("");
    // Gives one quest a non-zero amount; in a fresh list they are all 0, and losing the amount on
    // reload would go unnoticed.
    Manager().IncrementQuestProgress(Manager().Quests()[2]->questType, 1);
    std::vector<Quest> before;
    // Copied by value, because the restart builds the list again from the save.
    for (const auto& q : Manager().Quests()) before.push_back(*q);
    auto records = Save().GetRecords("quests");
    ASSERT_EQ(records.size(), 6u);
    std::vector<std::string> keys;
    for (auto it = records[0].begin(); it != records[0].end(); ++it) keys.push_back(it.key());
    // These names are not in alphabetical order, so the record has to keep its members in the
    // order they were added.
    EXPECT_EQ(keys, (std::vector<std::string>{"questName", "questType", "difficultyLevel", "targetAmount", "currentAmount",
                                              "rewardAmount", "isCompleted"}));
    // The saved number ties the enum's values to existing saves: renumbering the kinds would turn
    // a stored quest into another one.
    EXPECT_TRUE(records[0]["questType"].is_number_integer());
    engine::DateTime moment = Manager().ResetMoment();
    Restart();
    ASSERT_EQ(Manager().Quests().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(Manager().Quests()[i]->ToRecord(), before[i].ToRecord()) << i;
    EXPECT_EQ(Manager().ResetMoment(), moment);
}

TEST_F(QuestManagerTest, MalformedSavedQuestsAreDroppedOrRedrawn) {
    BootWith("quests.json");
    auto good = Save().GetRecords("quests");
    // Works on a copy of the good list, so one case's damage does not leak into the next.
    auto with = [&](auto edit) {
        auto list = good;
        edit(list);
        return list;
    };
    // A value that is readable but unusable costs just that quest, leaving 5. A missing or wrongly
    // typed member rejects the whole list, and six new quests are drawn. An empty list is valid:
    // everything was claimed, so nothing is drawn before the reset.
    struct Case {
        const char* what;
        engine::save::RecordList records;
        size_t expected;  // quests after the restart (6 and a new set when redrawn)
        bool redrawn;
    } cases[] = {
        {"unknown type", with([](auto& l) { l[0]["questType"] = 12; }), 5, false},
        {"negative type", with([](auto& l) { l[1]["questType"] = -1; }), 5, false},
        {"a kind twice", with([](auto& l) { l[1]["questType"] = 0; }), 5, false},
        {"target 0", with([](auto& l) { l[3]["targetAmount"] = 0; }), 5, false},
        {"missing member", with([](auto& l) { l[2].erase("currentAmount"); }), 6, true},
        {"wrong-typed member", with([](auto& l) { l[2]["isCompleted"] = "yes"; }), 6, true},
        {"all claimed", {}, 0, false},
    };
    for (const auto& c : cases) {
        Save().SetRecords("quests", c.records);
        // One hour ahead differs from the full day that a new draw sets, which lets the check
        // below tell the two apart.
        Save().SetDateTime("questsResetTime", engine::DeviceClock::Now().AddSeconds(3600));
        Restart();
        EXPECT_EQ(Manager().Quests().size(), c.expected) << c.what;
        // A redraw moves the reset to 86400 seconds from now; a kept list leaves it at 3600.
        EXPECT_EQ(Manager().ResetMoment() == engine::DeviceClock::Now().AddSeconds(86400), c.redrawn) << c.what;
        for (const auto& q : Manager().Quests()) EXPECT_GT(q->targetAmount, 0) << c.what;
    }

    // Negative amounts read as 0; a value that is not a list draws a new set.
    Save().SetRecords("quests", with([](auto& l) {
        l[0]["currentAmount"] = -5;
        l[4]["rewardAmount"] = -10;
    }));
    // The reset time from the last case still lies an hour ahead, so this restart loads the edited
    // list.
    Restart();
    EXPECT_EQ(Find(QuestType::KillEnemies)->currentAmount, 0);
    EXPECT_EQ(Find(QuestType::DefeatBosses)->rewardAmount, 0);
    Save().SetString("quests", "[]");
    Restart();
    EXPECT_EQ(Manager().Quests().size(), 6u);
    // The new set has also replaced the string in the save with a proper list.
    EXPECT_TRUE(Save().GetRecords("quests").size() == 6u);
}

TEST_F(QuestManagerTest, AResetMomentBeyondOneDayComesBackToADay) {
    BootWith("quests.json");
    // Taken as it is, this moment would hold back the next reset for a year.
    Save().SetDateTime("questsResetTime", engine::DeviceClock::Now().AddDays(365));
    Restart();
    EXPECT_EQ(Manager().ResetMoment(), engine::DeviceClock::Now().AddSeconds(86400));
    // The shortened moment is written back too, so the save and the manager agree.
    EXPECT_EQ(Save().GetDateTime("questsResetTime", {}), Manager().ResetMoment());
    EXPECT_EQ(Manager().Quests().size(), 6u);  // the list itself is kept
}

TEST(QuestDataTest, TemplatesAreCheckedAndBadOnesLeaveTheDrawPool) {
    auto good = QuestData::LoadFile(std::filesystem::path(GAME_DATA_DIR) / "quests.json");
    ASSERT_EQ(good.size(), 12u);
    for (size_t i = 0; i < good.size(); ++i) {
        EXPECT_TRUE(good[i].usable) << i;
        // A template's position must equal its type number, since the list is indexed by type.
        EXPECT_EQ(int(good[i].type), int(i));
        EXPECT_GE(good[i].baseReward, 1);
    }

    // Capture has to start before parsing, because the errors are logged there. This test has no
    // fixture, so it also stops the capture itself.
    engine::Log::StartCapture();
    auto datas = QuestData::FromJsonText(R"({"quests": [
        {"name": "a", "type": 0, "targetAmount": 0},
        {"name": "b", "type": 2, "targetAmount": 5},
        {"name": "c", "type": 2, "targetAmount": 5, "baseReward": -1},
        {"name": "d", "type": 3, "targetAmount": 5, "minDifficulty": 3, "maxDifficulty": 2},
        {"name": "e", "type": 4, "targetAmount": "5"},
        {"name": "f", "type": 5, "targetAmount": 2, "baseReward": "x"},
        7
    ]})",
                                         "fixture");
    // Indexed by type, not by place in the text. Only "f" (type 5) passes: "a" has a zero target,
    // "b" and "c" share type 2, "d" has its minimum above its maximum, and "e" gives its target as
    // a string. Types without an entry stay unusable.
    bool expected[12] = {false, false, false, false, false, true, false, false, false, false, false, false};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(datas[size_t(i)].usable, expected[i]) << i;
    EXPECT_EQ(datas[5].baseReward, 5);  // the wrong-typed optional member takes its default
    // The count takes in the bare 7 at the end, and it is an error because there are twelve kinds.
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "holds 7 templates"));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "\"targetAmount\" is missing or has the wrong type"));
    engine::Log::StopCapture();

    QuestData d;
    d.type = QuestType::KillEnemies;
    // A billion fits in 32 bits by itself, but scaled up for difficulty 3 it passes the limit of
    // 2,147,483,647.
    d.targetAmount = 1'000'000'000;
    d.difficulty = 3;
    EXPECT_EQ(d.GetTargetAmount(), INT32_MAX);  // saturates rather than overflowing
}
