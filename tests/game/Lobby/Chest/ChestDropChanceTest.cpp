/*
 * Follows the drop chance upgrade from its price tables through payment, countdown and finish to
 * the saved state. Buying a level with money only starts a countdown; the level rises when the
 * countdown ends by time, by ads or by diamonds. The save file carries that state across starts in
 * three keys: the level, an idle flag and the end time. The model tests seed a save first, then
 * start the game, and then move a simulated clock, so the order Seed, Start, act matters.
 */
#include <gtest/gtest.h>

#include <limits>

#include "GlobalEventManager.h"
#include "GlobalTimerTick.h"
#include "UI/DropChancePanel.h"
#include "support/DropChanceFixture.h"

using engine::DateTime;
using engine::TimeSpan;

TEST(ChestDropChancePrices, MoneyDiamondsAndTheAdByLevel) {
    // Each cost is about 1.3 times the one before. One more step from 1960530176 at level 65 would
    // exceed int, so level 66 and above stay at 2147483647.
    const std::pair<int, int> money[] = {{0, 77},     {1, 100},    {2, 130},     {3, 169},   {4, 220},
                                         {5, 286},    {6, 371},    {7, 483},     {8, 627},   {9, 816},
                                         {10, 1060},  {11, 1379},  {12, 1792},   {15, 3937}, {20, 14619},
                                         {65, 1960530176}, {66, 2147483647}, {200, 2147483647}};
    for (auto [level, cost] : money) EXPECT_EQ(ChestDropChance::UpgradeCost(level), cost) << "level " << level;

    struct Row {
        int diamonds;
        const char* ad;
    };
    // The row index is the current level. The first upgrade costs no diamonds, and the ad text
    // follows from the upgrade time rather than from the level itself.
    const Row rows[] = {{0, "INSTANT UPGRADE"}, {25, "INSTANT UPGRADE"}, {25, "INSTANT UPGRADE"}, {25, "SKIP 5 MIN"},
                        {50, "SKIP 5 MIN"},     {50, "SKIP 5 MIN"},      {75, "SKIP 5 MIN"},      {100, "SKIP 10 MIN"},
                        {100, "SKIP 10 MIN"},   {100, "SKIP 10 MIN"},    {100, "SKIP 10 MIN"}};
    for (int level = 0; level <= 10; ++level) {
        EXPECT_EQ(ChestDropChance::UpgradeInstantUpgradeCost(level), rows[level].diamonds) << "level " << level;
        EXPECT_STREQ(DropChancePanel::AdSkipText(ChestDropChance::UpgradeTime(level)), rows[level].ad) << "level " << level;
    }
    // A time above the one-hour maximum falls outside the named steps and gets the general text.
    EXPECT_STREQ(DropChancePanel::AdSkipText(3660), "REDUCE TIME");
    // Levels outside the table are clamped: below zero the time is that of level 0, and far above
    // it the time stays at one hour instead of overflowing.
    EXPECT_EQ(ChestDropChance::UpgradeTime(-3), 30);
    EXPECT_EQ(ChestDropChance::UpgradeTime(std::numeric_limits<int>::max()), 3600);
}

TEST(ChestDropChancePrices, CountdownText) {
    // From one hour up the text shows hours and minutes, below that minutes and seconds. Fractions
    // are cut, not rounded, so 3599.9 is still 59m 59s. Zero and negative spans use the hour form.
    const std::pair<double, const char*> cases[] = {
        {3600.0, "01h 00m"}, {3599.9, "59m 59s"}, {1805.0, "30m 05s"}, {59.0, "00m 59s"}, {0.0, "00h 00m"}, {-5.0, "00h 00m"}};
    for (auto [seconds, text] : cases) EXPECT_EQ(ChestDropChance::CountdownText(TimeSpan::FromSeconds(seconds)), text) << seconds;
}

namespace {
class ChestDropChanceTest : public DropChanceFixture {};
}  // namespace

// The flag is true when idle and false while an upgrade runs. A passed end time grants a level
// only if the flag says one was running. An end still ahead resumes the countdown whatever the
// flag says, and is cut to the full duration of the level, 600 seconds at level 3.
TEST_F(ChestDropChanceTest, LoadingTheSavedCountdown) {
    struct Case {
        const char* name;
        double endFromNow;
        bool flag;
        int level;
        int levelAfter;
        bool counting;
        double remaining;  // when counting
    };
    const Case cases[] = {
        {"passed, running", -10.0, false, 2, 3, false, 0.0},
        {"passed, idle", -10.0, true, 2, 2, false, 0.0},
        {"ahead, running", 100.0, false, 3, 3, true, 100.0},
        {"ahead, idle flag", 100.0, true, 3, 3, true, 100.0},
        {"ten hours ahead", 36000.0, false, 3, 3, true, 600.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seed([&](engine::save::SaveFile& f) {
            f.SetInt("probabilityLevel", c.level);
            f.SetBool("probabilityBool", c.flag);
            f.SetDateTime("probabilityLevelTime", Now().AddSeconds(c.endFromNow));
        });
        Start();
        EXPECT_EQ(Model().ProbabilityLevel(), c.levelAfter);
        EXPECT_EQ(Model().Interactable(), !c.counting);
        EXPECT_EQ(Model().ProbabilitySettings().Level(), c.levelAfter);
        if (c.counting) {
            EXPECT_NEAR(Model().EndTime().SecondsSince(Now()), c.remaining, 0.01);
            // The clamped end is stored at once.
            EXPECT_NEAR(Save().GetDateTime("probabilityLevelTime", DateTime()).SecondsSince(Now()), c.remaining, 0.01);
        }
        EXPECT_EQ(Save().GetInt("probabilityLevel", -1), c.levelAfter);
        // The next start gives nothing more.
        SaveManager::instance->SaveData();
        // Saving and booting again repeats the load with what the first start wrote. If the
        // finished upgrade were not stored as idle, the level would rise a second time here.
        Boot();
        Frames(5);
        EXPECT_EQ(Model().ProbabilityLevel(), c.levelAfter);
        EXPECT_EQ(Model().Interactable(), !c.counting);
    }
}

// Walks one upgrade from an empty save to its end. The badge depends on two conditions, enough
// money and no countdown running, and the test crosses each of them separately.
TEST_F(ChestDropChanceTest, AFreshSaveBuysTheFirstLevelAndWaitsForIt) {
    Seed();
    Start();
    ChestDropChance& m = Model();
    EXPECT_EQ(m.ProbabilityLevel(), 0);
    EXPECT_EQ(m.Cost(), 77);
    EXPECT_EQ(m.CostInstantUpgrade(), 0);
    EXPECT_TRUE(m.Interactable());
    EXPECT_FALSE(BadgeShown());
    // 76 is one short of the 77 needed, so the next coin shows that the badge appears at exactly
    // the price.
    GetBank().AddCurrency(CurrencyType::Money, 76);
    EXPECT_FALSE(BadgeShown());
    GetBank().AddCurrency(CurrencyType::Money, 1);
    EXPECT_TRUE(BadgeShown());

    // Other parts of the game register timers too, so the count is compared with this baseline
    // instead of a fixed number.
    const size_t otherTimers = GlobalTimerTick::Instance->TimerCount();
    const DateTime start = Now();
    ASSERT_TRUE(m.UpgradeProbabilityLevel());
    EXPECT_EQ(GlobalTimerTick::Instance->TimerCount(), otherTimers + 1);
    EXPECT_EQ(GetBank().Money(), 0);
    EXPECT_FALSE(m.Interactable());
    EXPECT_FALSE(BadgeShown());
    // The fallback is the opposite of the expected value, so a key that was never written fails
    // the check. The same holds for the -1 used with the level.
    EXPECT_FALSE(Save().GetBool("probabilityBool", true));
    EXPECT_EQ(Save().GetDateTime("probabilityLevelTime", DateTime()), start.AddSeconds(30));
    // The saved level stays at 0 during the countdown; only the flag and the end time say that a
    // rise is due.
    EXPECT_EQ(Save().GetInt("probabilityLevel", -1), 0);

    int finished = 0, updates = 0;
    m.onTimerFinished.AddListener([&] { ++finished; });
    m.onTimerUpdate.AddListener([&] { ++updates; });
    GetBank().AddCurrency(CurrencyType::Money, 100);  // affordable again, but the badge waits for the end
    EXPECT_FALSE(BadgeShown());
    Seconds(29);
    EXPECT_EQ(m.ProbabilityLevel(), 0);
    EXPECT_EQ(m.UpdateTime(), "00m 01s");
    Seconds(1);
    EXPECT_EQ(m.ProbabilityLevel(), 1);
    EXPECT_EQ(finished, 1);
    // A lower bound, because the check is that listeners hear at least about one update per
    // second, not an exact tick count.
    EXPECT_GE(updates, 29);
    EXPECT_EQ(m.Cost(), 100);
    EXPECT_EQ(m.CostInstantUpgrade(), 25);
    EXPECT_TRUE(m.Interactable());
    EXPECT_TRUE(BadgeShown());
    EXPECT_TRUE(Save().GetBool("probabilityBool", false));
    EXPECT_EQ(EventsNamed("chest_dropChance_lvl"), std::vector<std::string>{"level=1"});
    for (const auto& r : AnalyticsRecords())
        if (r.name == "chest_dropChance_lvl") {
            // Reaching a level is recorded without asking for an immediate flush.
            EXPECT_FALSE(r.flush);
        }
    // More time after the end must neither fire the event again nor keep the timer registered.
    Seconds(5);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(GlobalTimerTick::Instance->TimerCount(), otherTimers) << "the countdown left the tick";
}

// At level 3 the countdown is 600 seconds and an ad removes 300. After 10 seconds 590 remain, the
// first ad leaves 290, and the second goes past zero, which finishes the upgrade inside the call
// without waiting for a tick.
TEST_F(ChestDropChanceTest, TwoAdsFinishALevelThreeUpgrade) {
    Seed([](engine::save::SaveFile& f) {
        f.SetInt("probabilityLevel", 3);
        f.SetInt("money", 169);
    });
    Start();
    ChestDropChance& m = Model();
    ASSERT_TRUE(m.UpgradeProbabilityLevel());
    Seconds(10);
    EXPECT_EQ(m.UpdateTime(), "09m 50s");
    int finished = 0;
    m.onTimerFinished.AddListener([&] { ++finished; });
    EXPECT_TRUE(m.SuccessRewardAd());
    EXPECT_EQ(m.UpdateTime(), "04m 50s");
    // The shortened end is written at once, so a restart cannot bring back the time the ad
    // removed.
    EXPECT_NEAR(Save().GetDateTime("probabilityLevelTime", DateTime()).SecondsSince(Now()), 290.0, 0.01);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(m.SuccessRewardAd());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(m.ProbabilityLevel(), 4);
    EXPECT_EQ(m.UpdateTime(), "00h 00m");
}

// Both balances are one short of the price: 99 of 100 money and 24 of 25 diamonds. Whole snapshots
// of the save are compared, so a refused payment may not touch any key, including ones the test
// does not name.
TEST_F(ChestDropChanceTest, RefusedPaymentsChangeNothing) {
    Seed([](engine::save::SaveFile& f) {
        f.SetInt("probabilityLevel", 1);
        f.SetInt("money", 99);
        f.SetInt("premium", 24);
    });
    Start();
    ChestDropChance& m = Model();
    const auto saved = Save().Values();
    EXPECT_FALSE(m.UpgradeProbabilityLevel());
    EXPECT_EQ(GetBank().Money(), 99);
    EXPECT_TRUE(m.Interactable());
    EXPECT_EQ(Save().Values(), saved);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, "Недостаточно средств для прокачки уровня вероятности выпадения."));

    GetBank().AddCurrency(CurrencyType::Money, 1);
    ASSERT_TRUE(m.UpgradeProbabilityLevel());
    const auto running = Save().Values();
    const DateTime end = m.EndTime();
    EXPECT_FALSE(m.PayInstantUpgrade());  // 25 diamonds, 24 held
    EXPECT_EQ(GetBank().Diamonds(), 24);
    EXPECT_EQ(m.ProbabilityLevel(), 1);
    EXPECT_FALSE(m.Interactable());
    EXPECT_EQ(m.EndTime(), end);
    EXPECT_EQ(Save().Values(), running);
}

// Guards against double rewards and double charges when a press, an ad answer or a payment arrives
// at the wrong moment. Each late call must return false and leave level and diamonds alone.
TEST_F(ChestDropChanceTest, NoLevelComesTwiceAndNoCountdownIsPaidTwice) {
    Seed([](engine::save::SaveFile& f) {
        f.SetInt("money", 500);
        f.SetInt("premium", 100);
    });
    Start();
    ChestDropChance& m = Model();
    ASSERT_TRUE(m.UpgradeProbabilityLevel());
    // A second press while the countdown runs is refused and costs nothing.
    EXPECT_FALSE(m.UpgradeProbabilityLevel());
    EXPECT_EQ(GetBank().Money(), 500 - 77);

    // The tick finishes the upgrade while an ad is on screen; the ad's late answer gives nothing.
    Seconds(30);
    EXPECT_EQ(m.ProbabilityLevel(), 1);
    EXPECT_FALSE(m.SuccessRewardAd());
    EXPECT_FALSE(m.SuccessRewardPay());
    EXPECT_FALSE(m.PayInstantUpgrade());
    EXPECT_EQ(m.ProbabilityLevel(), 1);
    EXPECT_EQ(GetBank().Diamonds(), 100);

    // A diamond finish leaves no end time ahead for the next start to count down again.
    ASSERT_TRUE(m.UpgradeProbabilityLevel());
    // A diamond finish takes two calls in this order: the payment, then the reward that ends the
    // countdown. Together they cost 25 diamonds, leaving 75 of 100, and raise the level once.
    ASSERT_TRUE(m.PayInstantUpgrade());
    ASSERT_TRUE(m.SuccessRewardPay());
    EXPECT_EQ(m.ProbabilityLevel(), 2);
    EXPECT_EQ(GetBank().Diamonds(), 75);
    SaveManager::instance->SaveData();
    Boot();
    Frames(5);
    EXPECT_EQ(Model().ProbabilityLevel(), 2);
    EXPECT_TRUE(Model().Interactable());
    Seconds(40);  // past the end the diamond finish cut short
    EXPECT_EQ(Model().ProbabilityLevel(), 2);
}

// The end time is absolute, so changing the device clock changes what remains. A full countdown is
// the upper limit, which keeps a clock set back from stretching the wait.
TEST_F(ChestDropChanceTest, ClockJumps) {
    Seed([](engine::save::SaveFile& f) {
        f.SetInt("probabilityLevel", 3);
        f.SetInt("money", 169);
    });
    Start();
    ChestDropChance& m = Model();
    ASSERT_TRUE(m.UpgradeProbabilityLevel());
    int finished = 0;
    m.onTimerFinished.AddListener([&] { ++finished; });
    // Set back a day: the end is pulled in to one whole countdown and stored.
    engine::DeviceClock::Advance(-86400.0);
    Seconds(1);
    EXPECT_NEAR(m.EndTime().SecondsSince(Now()), 600.0, 0.01);
    EXPECT_NEAR(Save().GetDateTime("probabilityLevelTime", DateTime()).SecondsSince(Now()), 600.0, 0.01);
    // A year forward finishes it, once.
    engine::DeviceClock::Advance(365.0 * 86400.0);
    Seconds(3);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(m.ProbabilityLevel(), 4);
}

TEST_F(ChestDropChanceTest, BadSavedValuesTakeTheirDefaultsWithAWarning) {
    struct Case {
        const char* name;
        std::function<void(engine::save::SaveFile&)> fill;
        int level;
    };
    // A value of the wrong kind is replaced by its default, not converted. The number 0 for the
    // flag is therefore not read as false: the flag falls back to idle, and the passed end time
    // leaves level 2 unchanged.
    const Case cases[] = {
        {"negative level", [](auto& f) { f.SetInt("probabilityLevel", -4); }, 0},
        {"level as text", [](auto& f) { f.SetString("probabilityLevel", "seven"); }, 0},
        {"flag as a number", [](auto& f) {
             f.SetInt("probabilityLevel", 2);
             f.SetInt("probabilityBool", 0);
             f.SetDateTime("probabilityLevelTime", Now().AddSeconds(-5));
         }, 2},
        {"end time as text", [](auto& f) {
             f.SetBool("probabilityBool", false);
             f.SetString("probabilityLevelTime", "tomorrow");
         }, 1},  // read as now: the running upgrade is over
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Log::StartCapture();
        Seed(c.fill);
        Start();
        EXPECT_EQ(Model().ProbabilityLevel(), c.level);
        EXPECT_GE(engine::Log::Count(engine::LogLevel::Warning), 1);
        EXPECT_TRUE(Model().Interactable());
    }
    // At the largest level a rise stays there.
    Seed([](auto& f) {
        // Adding one to the largest int would overflow, so the finished upgrade keeps the level,
        // and the cost is at its own ceiling too.
        f.SetInt("probabilityLevel", std::numeric_limits<int>::max());
        f.SetBool("probabilityBool", false);
        f.SetDateTime("probabilityLevelTime", Now().AddSeconds(-1));
    });
    Start();
    EXPECT_EQ(Model().ProbabilityLevel(), std::numeric_limits<int>::max());
    EXPECT_EQ(Model().Cost(), std::numeric_limits<int>::max());
}

// The hint needs an area start followed by a return to the lobby, and the badge must be showing at
// that point. Pressing the button hides it.
TEST_F(ChestDropChanceTest, TheHandHintFollowsTheBadgeAtAreaStart) {
    struct Case {
        const char* name;
        int training;
        int money;
        bool hand;
    };
    // At level 0 the price is 77, so 100 money shows the badge and 0 does not. The last row has
    // the money as well, yet its lower training progress suppresses the hand.
    const Case cases[] = {{"badge showing", 31, 100, true}, {"badge hidden", 31, 0, false}, {"step open", 23, 100, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seed([&](engine::save::SaveFile& f) {
            f.SetInt("trainingProgress", c.training);
            f.SetInt("money", c.money);
        });
        Start();
        EXPECT_FALSE(ButtonHandShown());
        GlobalEventManager::AreaStarted();
        GlobalEventManager::BattleReturnToLobbyButtonClicked();
        EXPECT_EQ(ButtonHandShown(), c.hand);
        if (c.hand) {
            ChanceButton()->Press();
            EXPECT_FALSE(ButtonHandShown());
            // The flag was cleared: the next return shows nothing without a new area start.
            GlobalEventManager::BattleReturnToLobbyButtonClicked();
            EXPECT_FALSE(ButtonHandShown());
        }
    }
}
