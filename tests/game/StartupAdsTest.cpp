/*
 * Starts the whole game and checks that it reaches its first mode with a working ad service as
 * well as without one. The tests that disable the service do so between Boot and the first frame,
 * because the loader starts the ad wrapper once frames run. A shared helper then follows the wait,
 * the start without ads and the refusal of a rewarded ad with its analytics records.
 */
#include <gtest/gtest.h>

#include "CorvaltAnalytics/AnalyticsManager.h"
#include "GameManager.h"
#include "Rewards/RewardedAdViewer.h"
#include "Veskar/AdsManager.h"
#include "Veskar/MediationComp.h"
#include "engine/services/LocalAdMediationService.h"
#include "support/GameFixture.h"

using engine::Log;
using engine::LogLevel;

namespace {
class StartupAdsTest : public GameFixture {
protected:
    // Gives null both when there is no mediation component and when its service is of another
    // type.
    static engine::LocalAdMediationService* LocalService() {
        Veskar::MediationComp* mediation = Veskar::AdsManager::Instance().Mediation.Get();
        return mediation ? dynamic_cast<engine::LocalAdMediationService*>(mediation->Service()) : nullptr;
    }
    // Asks for a rewarded ad the way an offer does and returns the answers so far.
    std::vector<bool> AskForAd() {
        // The callback refers to this local vector, so the helper suits only requests answered
        // before ShowRewardedAd returns, such as a refusal when nothing is loaded.
        std::vector<bool> answers;
        RewardedAdViewer::Instance->ShowRewardedAd([&answers](bool ok) { answers.push_back(ok); }, "reward_revive");
        return answers;
    }
    void ExpectBoundedWaitThenGameWithoutAds() {
        // The handle turns empty when its object is destroyed, which lets the check below ask
        // whether the loader removed itself.
        engine::Handle<engine::GameObject> loading(refs.loading);
        // At sixty frames a second this is 540 frames or 9 s, still inside the wait; the next 63
        // bring it to 10.05 s, just past the ten-second limit.
        Frames(60 * 9);
        EXPECT_FALSE(refs.game->ActiveSelf());
        Frames(60 + 3);
        EXPECT_TRUE(refs.game->ActiveInHierarchy());
        EXPECT_FALSE(loading);
        EXPECT_EQ(GameManager::GameMode, GameMode::Battle);
        EXPECT_TRUE(CorvaltAnalytics::AnalyticsManager::Instance().bInitialized);
        EXPECT_FALSE(Veskar::AdsManager::Ready());
        EXPECT_EQ(AskForAd(), (std::vector<bool>{false}));
        auto records = AnalyticsRecords();
        // Guards the size() - 2 below, which would wrap round on fewer than two records.
        ASSERT_GE(records.size(), 2u);
        EXPECT_EQ(records[records.size() - 2].name, "video_ads_available");
        EXPECT_EQ(records.back().name, "video_ads_watch");
        for (auto& [key, value] : records.back().parameters) {
            if (key == "result") {
                EXPECT_EQ(engine::ToText(value), "NOT_LOADED");
            }
        }
    }
};
}  // namespace

TEST_F(StartupAdsTest, TheShippedSettingsStartTheLocalAdServiceAndTheBanner) {
    BootToFirstMode();
    EXPECT_TRUE(refs.game->ActiveInHierarchy());
    EXPECT_TRUE(Veskar::AdsManager::Ready());
    EXPECT_TRUE(CorvaltAnalytics::AnalyticsManager::Instance().bInitialized);
    EXPECT_FALSE(Log::Contains(LogLevel::Error, "second time"));
    EXPECT_FALSE(Log::Contains(LogLevel::Warning, "goes on without ads"));
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "nothing is requested from or sent to any ad network"));
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "nothing is sent anywhere"));
    engine::LocalAdMediationService* service = LocalService();
    ASSERT_NE(service, nullptr);
    const auto* banner = service->Banner(Veskar::AdsManager::Instance().CustomSettings.BannerID);
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->visible);
    EXPECT_EQ(banner->position, engine::BannerPosition::BottomCenter);

    std::vector<bool> answers;
    RewardedAdViewer::Instance->ShowRewardedAd([&answers](bool ok) { answers.push_back(ok); }, "reward_revive");
    // This ad does play, so the answer arrives some frames later and the vector must live through
    // them.
    Frames(4);
    EXPECT_EQ(answers, (std::vector<bool>{true}));
    EXPECT_TRUE(std::filesystem::exists(saveDir / engine::LocalProductAnalyticsService::FileName));
}

TEST_F(StartupAdsTest, AnEmptySdkKeyReachesTheFirstModeAfterTheBoundedWait) {
    Boot();
    Veskar::AdsManager::Instance().CustomSettings.SDKKey = "";
    ExpectBoundedWaitThenGameWithoutAds();
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "[Corvalt] Cant init SDK with a null SDK key!"));
}

TEST_F(StartupAdsTest, AServiceThatNeverReportsStartedReachesTheFirstModeAfterTheBoundedWait) {
    Boot();
    auto service = std::make_shared<engine::LocalAdMediationService>(*scene, false);
    service->GetScript().neverStarts = true;
    Veskar::AdsManager::Instance().Mediation->SetService(service);
    ExpectBoundedWaitThenGameWithoutAds();
}
