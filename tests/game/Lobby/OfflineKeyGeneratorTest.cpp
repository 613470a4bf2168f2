/*
 * Boots a lobby from a prepared save, moves the device clock by hand and checks what the key
 * generator makes of the time that passed. A test writes or picks the save, boots, advances the
 * clock and then runs some frames, because earned keys are counted in those frames and not at
 * load. The generator's counters, the save, the lobby button's badge and timer, and the popup must
 * agree on the result. The clock stands still between advances, so times are compared exactly.
 */
#include <gtest/gtest.h>

#include "Lobby/OfflineKeyGenerator.h"
#include "Veskar/AdsManager.h"
#include "Veskar/MediationComp.h"
#include "engine/services/LocalAdMediationService.h"
#include "../Quests/QuestsTestSupport.h"

namespace {
const char* kPopup = "Game/PopupCanvas/OfflineKeysPopup";

class OfflineKeyGeneratorTest : public LobbyEconomyFixture {
protected:
    // Looked up anew on each call, so after a second boot in one test it gives the new scene's
    // generator. A boot must come first, since both lookups are dereferenced.
    OfflineKeyGenerator& Generator() const {
        return *scene->Find("Game/Managers/OfflineKeyGenerator")->GetComponent<OfflineKeyGenerator>();
    }
    // A save that starts in the lobby with the key values given; moments in seconds from now.
    void WriteKeys(int generated, int claimed, double windowEnd, double nextKey) {
        engine::save::SaveFile file(engine::save::SaveFilePath(saveDir));
        file.SetInt("trainingProgress", 31);
        file.SetBool("rateUs", false);
        file.SetInt("keys", 5);
        file.SetInt("keysGeneratedToday", generated);
        file.SetInt("keysClaimedToday", claimed);
        file.SetDateTime("lastKeysResetTime", engine::DeviceClock::Now().AddSeconds(windowEnd));
        file.SetDateTime("lastKeyGenerationTime", engine::DeviceClock::Now().AddSeconds(nextKey));
        ASSERT_TRUE(file.Flush());
    }
    // The first tick after a start or a clock move.
    void Tick() { Frames(61); }
    bool PopupOpen() const { return scene->Find(kPopup) != nullptr; }
    // False both for a hidden group and for a missing popup, so the tests pair a false result with
    // a check that the popup is there.
    bool Shown(const char* group) const {
        engine::GameObject* o = scene->Find(std::string(kPopup) + "/Panel/" + group);
        return o && o->ActiveSelf();
    }
    static engine::LocalAdMediationService* Ads() {
        Veskar::MediationComp* mediation = Veskar::AdsManager::Instance().Mediation.Get();
        return mediation ? dynamic_cast<engine::LocalAdMediationService*>(mediation->Service()) : nullptr;
    }
};
}  // namespace

// Both moments lie ahead, whatever their names suggest: LastKeyGenerationTime is when the next key
// is due, LastResetTime is when the current window ends. The first is set during the boot, the
// second at the first tick.
TEST_F(OfflineKeyGeneratorTest, AFreshSaveStartsTheWindowAtTheFirstTickAndAKey1200sLater) {
    engine::DateTime start = engine::DeviceClock::Now();
    BootWith("");
    EXPECT_FALSE(PopupOpen());
    EXPECT_EQ(Generator().LastKeyGenerationTime(), start.AddSeconds(1200));
    Tick();
    EXPECT_EQ(Generator().LastResetTime(), start.AddSeconds(86400));
    EXPECT_EQ(Generator().KeysGeneratedToday(), 0);
    // 1200 - 1199 leaves one second, so there is no key yet. One more second reaches the due
    // moment exactly, and that is enough.
    engine::DeviceClock::Advance(1199);
    Tick();
    EXPECT_EQ(Generator().KeysGeneratedToday(), 0);
    EXPECT_EQ(TextOf("Game/LobbyCanvas/OfflineKeysButton/Timer"), "00m 01s");
    engine::DeviceClock::Advance(1);
    Tick();
    EXPECT_EQ(Generator().KeysGeneratedToday(), 1);
    EXPECT_EQ(Badge("OfflineKeysButton"), 1);
    EXPECT_EQ(TextOf("Game/LobbyCanvas/OfflineKeysButton/Timer"), "20m 00s");
}

TEST_F(OfflineKeyGeneratorTest, KeysEarnedWhileClosedArriveAtTheFirstTick) {
    // In the two-day case 172800 - 600 = 172200 s give 1 + 143 keys, and 20 carried + 144 is cut
    // to 60. In the century case 3153600000 s is past the 2147483647 that a signed 32-bit count
    // can hold.
    struct Case {
        const char* what;
        int generated, claimed;
        double windowEnd, nextKey, away;
        int generatedAfter, claimedAfter;
    } cases[] = {
        // Due 10 min after closing, closed 5 h: 1 + 17400 / 1200.
        {"five hours", 0, 0, 20 * 3600, 600, 5 * 3600, 15, 0},
        // The window restarts first with the 20 unclaimed keys carried, then up to 60.
        {"two days", 30, 10, 3600, 600, 2 * 86400, 60, 0},
        // Decades back would overflow 32-bit seconds.
        {"a century", 0, 0, 3600, -100.0 * 365 * 86400, 0, 60, 0},
    };
    for (const auto& c : cases) {
        WriteKeys(c.generated, c.claimed, c.windowEnd, c.nextKey);
        engine::DeviceClock::Advance(c.away);
        BootToFirstMode();
        EXPECT_EQ(Generator().KeysGeneratedToday(), c.generated) << c.what << ": counted at the tick, not at load";
        Tick();
        EXPECT_EQ(Generator().KeysGeneratedToday(), c.generatedAfter) << c.what;
        EXPECT_EQ(Generator().KeysClaimedToday(), c.claimedAfter) << c.what;
        EXPECT_EQ(Save().GetInt("keysGeneratedToday"), c.generatedAfter) << c.what;
        EXPECT_EQ(Badge("OfflineKeysButton"), c.generatedAfter - c.claimedAfter) << c.what;
        // Puts the clock back, so the time one case spent away does not run on into the next.
        engine::DeviceClock::SetOverride(GoldenClock());
    }
}

TEST_F(OfflineKeyGeneratorTest, AtTheLimitTheDueMomentWaitsAndPaysForTheWholeStretchAfterTheWindow) {
    WriteKeys(60, 60, 3600, -7200);
    BootToFirstMode();
    engine::DateTime due = Generator().LastKeyGenerationTime();
    Tick();
    EXPECT_EQ(TextOf("Game/LobbyCanvas/OfflineKeysButton/Timer"), "LIMIT");
    // Moving the due moment on at the limit would lose the 7200 s already waited, and fewer than
    // 10 keys would follow the restart.
    EXPECT_EQ(Generator().LastKeyGenerationTime(), due);
    engine::DeviceClock::Advance(3600);
    Tick();
    // 3 h since the key was due: 1 + 10800 / 1200.
    EXPECT_EQ(Generator().KeysClaimedToday(), 0);
    EXPECT_EQ(Generator().KeysGeneratedToday(), 10);
    EXPECT_EQ(TextOf("Game/LobbyCanvas/OfflineKeysButton/Timer"), "20m 00s");
}

TEST_F(OfflineKeyGeneratorTest, ThePopupShowsTheOpeningNumbersAndTheClaimPaysTheCountAtThePress) {
    BootWith("keys_waiting.json");
    ASSERT_TRUE(PopupOpen());  // opened by itself at the start
    EXPECT_TRUE(Shown("CanClaim"));
    EXPECT_FALSE(Shown("CannotClaim"));
    EXPECT_EQ(TextOf(std::string(kPopup) + "/Panel/CanClaim/Count"), "7");
    EXPECT_EQ(TextOf(std::string(kPopup) + "/Panel/Claimed"), "0 / 60");
    engine::DeviceClock::Advance(12 * 60);  // the next key comes while the popup is open
    Tick();
    // The popup keeps the count it opened with, while the claim reads the generator at the press:
    // 7 shown, 8 paid on top of the save's 5 keys.
    EXPECT_EQ(TextOf(std::string(kPopup) + "/Panel/CanClaim/Count"), "7");
    ASSERT_TRUE(Tap(std::string(kPopup) + "/Panel/CanClaim/ClaimButton"));
    EXPECT_EQ(GetBank().Keys(), 5 + 8);
    EXPECT_EQ(Generator().KeysClaimedToday(), 8);
    EXPECT_FALSE(PopupOpen());
    // 8 made less 8 claimed leaves nothing waiting, which the helper reports as -1, not 0.
    EXPECT_EQ(Badge("OfflineKeysButton"), -1);
    EXPECT_EQ(Save().GetInt("keysClaimedToday"), 8);

    ASSERT_TRUE(Tap("Game/LobbyCanvas/OfflineKeysButton"));
    EXPECT_TRUE(Shown("CannotClaim"));
    EXPECT_FALSE(Shown("CanClaim"));
    EXPECT_EQ(TextOf(std::string(kPopup) + "/Panel/Claimed"), "8 / 60");
    ASSERT_TRUE(Tap(std::string(kPopup) + "/Panel/CloseButton"));
    EXPECT_FALSE(PopupOpen());
    EXPECT_EQ(GetBank().Keys(), 13);
}

TEST_F(OfflineKeyGeneratorTest, TheDoubledClaimPaysTwiceAndAFailedAdPaysNothing) {
    BootWith("keys_waiting.json");
    ASSERT_TRUE(PopupOpen());
    ASSERT_TRUE(Ads());
    // Only one show is scripted and the first tap uses it up; the second tap gets an ordinary
    // show, which pays.
    Ads()->GetScript().shows.push_back({engine::LocalAdMediationService::RewardedShow::Kind::ClosedEarly});
    const std::string ad = std::string(kPopup) + "/Panel/CanClaim/AdButton";
    ASSERT_TRUE(Tap(ad));
    Frames(10);
    EXPECT_TRUE(PopupOpen());
    EXPECT_EQ(GetBank().Keys(), 5);
    EXPECT_EQ(Generator().KeysClaimedToday(), 0);
    EXPECT_TRUE(Generator().Panel()->ClaimButton()->Interactable());
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, "Пользователь закрыл рекламу или произошла ошибка"));

    ASSERT_TRUE(Tap(ad));
    EXPECT_FALSE(Generator().Panel() && Generator().Panel()->ClaimButton()->Interactable());  // off while the ad runs
    Frames(10);
    // Twice the 7 waiting keys reach the bank but only 7 count as claimed, so the doubling stays
    // out of the day's count.
    EXPECT_EQ(GetBank().Keys(), 5 + 14);
    EXPECT_EQ(Generator().KeysClaimedToday(), 7);
    EXPECT_FALSE(PopupOpen());
}

// Generated is held to 0..60 and claimed to 0..generated: in the first case -3 becomes 0, which
// takes 70 down to 0 as well. The repair happens at load and is written back before any tick.
TEST_F(OfflineKeyGeneratorTest, DamagedCountersAndMomentsFromAClockSetBackAreBroughtIntoRange) {
    struct Case {
        int generated, claimed, expectedGenerated, expectedClaimed;
    } cases[] = {{-3, 70, 0, 0}, {10, 20, 10, 10}, {90, 5, 60, 5}, {12, 4, 12, 4}};
    for (const auto& c : cases) {
        WriteKeys(c.generated, c.claimed, 3600, 600);
        BootToFirstMode();
        EXPECT_EQ(Generator().KeysGeneratedToday(), c.expectedGenerated) << c.generated << "," << c.claimed;
        EXPECT_EQ(Generator().KeysClaimedToday(), c.expectedClaimed) << c.generated << "," << c.claimed;
        EXPECT_EQ(Save().GetInt("keysClaimedToday", -1), c.expectedClaimed);
    }

    // Saved a year ahead: the clock went back. The next key within 1200 s, the window within a day.
    WriteKeys(0, 0, 365.0 * 86400, 365.0 * 86400);
    BootToFirstMode();
    engine::DateTime now = engine::DeviceClock::Now();
    // No tick has run yet, so the boot itself pulls the moments in. Left a year ahead, they would
    // hold back keys for that year.
    EXPECT_EQ(Generator().LastKeyGenerationTime(), now.AddSeconds(1200));
    EXPECT_EQ(Generator().LastResetTime(), now.AddSeconds(86400));
    EXPECT_EQ(Save().GetDateTime("lastKeyGenerationTime", {}), now.AddSeconds(1200));
    engine::DeviceClock::Advance(1200);
    Tick();
    EXPECT_EQ(Generator().KeysGeneratedToday(), 1);
}
