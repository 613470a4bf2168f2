/*
 * Checks how service settings are read from JSON, through Load for files and Parse for text. The
 * tests run on a fixture that captures the log, because a rejected value shows up both as a
 * default left in place and as a logged message. The cases go from the shipped file through wrong
 * types to input that cannot be used at all.
 */
#include <gtest/gtest.h>

#include "ScriptableObject/ServicesSettings.h"
#include "engine/core/Log.h"

using engine::Log;
using engine::LogLevel;

namespace {
class ServicesSettingsTest : public ::testing::Test {
protected:
    // Capture has to run before the settings are read, since the tests look at the messages of
    // that read.
    void SetUp() override { Log::StartCapture(); }
    void TearDown() override { Log::StopCapture(); }
};
}  // namespace

TEST_F(ServicesSettingsTest, TheShippedFileHoldsNoKeysAndThePlannedSwitches) {
    ServicesSettings s = ServicesSettings::Load(std::filesystem::path(GAME_DATA_DIR) / ServicesSettings::FileName);
    EXPECT_EQ(Log::Count(LogLevel::Warning) + Log::Count(LogLevel::Error), 0);
    EXPECT_TRUE(s.Mediation.SDKKey.empty());
    EXPECT_TRUE(s.Mediation.RewardedID.empty());
    EXPECT_TRUE(s.Mediation.BannerID.empty());
    EXPECT_TRUE(s.Mediation.bUseRewardeds);
    EXPECT_TRUE(s.Mediation.bUseBanners);
    EXPECT_FALSE(s.Mediation.bUseInters);
    EXPECT_TRUE(s.ConnectivityProbeUrl.empty());
    EXPECT_FALSE(s.bUseAutoInit);
    EXPECT_TRUE(s.bSubscribeOnStart);
    EXPECT_FALSE(s.bLogEventsOnDevice);
}

TEST_F(ServicesSettingsTest, ReadsEveryFieldAndKeepsDefaultsForWrongTypesWithoutLoggingValues) {
    ServicesSettings s = ServicesSettings::Parse(R"({
      "MediationSettings": {"SDKKey": "secret-key", "RewardedID": "secret-unit", "BannerID": 7,
                            "bUseInters": true, "BannerBackground": [0.1, 0.2, 0.3, 2.0]},
      "AdsManager": {"bUseTermsAndATT": true, "CooldownBetweenInterstitials": -4,
                     "ConnectivityProbeUrl": "https://probe.example/ok"},
      "Analytics": {"bUseAutoInit": "yes", "bLogEventsOnDevice": true}
    })");
    EXPECT_EQ(s.Mediation.SDKKey, "secret-key");
    EXPECT_EQ(s.Mediation.RewardedID, "secret-unit");
    EXPECT_TRUE(s.Mediation.BannerID.empty());
    EXPECT_TRUE(s.Mediation.bUseInters);
    // One component out of range drops the whole colour: because of the 2.0, the 0.1, 0.2 and 0.3
    // go too, and nothing is clamped to 1.0.
    EXPECT_EQ(s.Mediation.BannerBackground, glm::vec4(0.0f));
    EXPECT_TRUE(s.bUseTermsAndATT);
    EXPECT_EQ(s.CooldownBetweenInterstitials, 30);
    EXPECT_EQ(s.ConnectivityProbeUrl, "https://probe.example/ok");
    EXPECT_FALSE(s.bUseAutoInit);
    EXPECT_TRUE(s.bLogEventsOnDevice);
    // The four are the numeric BannerID, the colour with 2.0, the negative cooldown and the text
    // given for bUseAutoInit.
    EXPECT_EQ(Log::Count(LogLevel::Warning), 4);
    // Both sample keys contain this word, so a message quoting either value is caught.
    for (const auto& e : Log::Captured()) EXPECT_EQ(e.message.find("secret"), std::string::npos) << e.message;
}

TEST_F(ServicesSettingsTest, AMissingOrBrokenFileGivesTheDefaults) {
    ServicesSettings missing = ServicesSettings::Load("/nonexistent/services.json");
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "is missing"));
    EXPECT_TRUE(missing.Mediation.SDKKey.empty());
    ServicesSettings broken = ServicesSettings::Parse("[1, 2");
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "not a JSON object"));
    EXPECT_TRUE(broken.bSubscribeOnStart);
}
