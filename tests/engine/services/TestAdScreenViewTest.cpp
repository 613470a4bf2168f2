/*
 * Plays a user tapping through the on-screen test ad and banner, with real widgets and scripted
 * pointer input. A game button lies under the ad and counts the taps that reach it, which shows
 * whether the ad blocks input while open and gives it back afterwards. Taps and service answers
 * both need frames, so the helpers step the scene themselves. The fixture leaves one ad loaded,
 * and OpenAd uses it up.
 */
#include <gtest/gtest.h>

#include "engine/services/LocalAdMediationService.h"
#include "engine/services/TestAdScreenView.h"
#include "engine/ui/Text.h"
#include "support/UiFixture.h"

using engine::LocalAdMediationService;

namespace {
// The local service with its test screen on, over a game canvas with a button in the middle.
class TestAdScreenViewTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The button is as large as the 540 by 960 screen, so a tap that slips past the ad is
        // counted wherever it lands.
        gameButton = MakeButton("GameButton", &canvas->gameObject(), {0, 0}, {540, 960});
        gameButton->onClick.AddListener([this] { ++gameTaps; });
        service = std::make_unique<LocalAdMediationService>(*scene, true);
        service->CountdownSeconds = 1.0f;
        service->OnRewardedAdReceivedReward.AddListener([this](const std::string&, const engine::MediationAdRecord&) { calls.push_back("reward"); });
        service->OnRewardedAdHidden.AddListener([this](const std::string&, const engine::MediationAdRecord&) { calls.push_back("hidden"); });
        service->Initialize({});
        service->LoadRewardedAd("unit");
        Frames(1);
    }
    void TearDown() override {
        service.reset();
        UiFixture::TearDown();
    }
    // The ad is displayed one frame after the request, and a second frame leaves its view in place
    // to be tapped. A failed ASSERT leaves only this helper, not the test.
    void OpenAd() {
        service->ShowRewardedAd("unit", "reward_victory_x2");
        Frames(2);
        ASSERT_NE(service->ScreenView(), nullptr);
    }
    // Returns false only when the path has no widget to aim at. True means the tap was sent, not
    // that it had an effect: tapping Finish too early also returns true.
    bool TapWidget(const std::string& path) {
        glm::vec2 at;
        if (!Input().WidgetCenter(path, at)) return false;
        Input().Tap(at);
        Frames(4);  // down, up and click, then the service's two answers
        return true;
    }
    std::string LabelOf(const std::string& path) {
        engine::GameObject* o = scene->Find(path);
        auto* t = o ? o->GetComponentInChildren<engine::ui::Text>() : nullptr;
        return t ? t->GetText() : "<none>";
    }
    engine::ui::Button* gameButton = nullptr;
    int gameTaps = 0;
    std::unique_ptr<LocalAdMediationService> service;
    std::vector<std::string> calls;
};
}  // namespace

TEST_F(TestAdScreenViewTest, TheScreenTakesEveryTapAndItsFinishButtonWaitsForTheCountdown) {
    // This first tap proves that the button works without an ad. The counts of 1 below then mean
    // that nothing got through.
    Input().Tap(Screen({0, 0}));
    Frames(3);
    EXPECT_EQ(gameTaps, 1);

    OpenAd();
    EXPECT_EQ(LabelOf("TestAdScreen/Title"), "TEST AD");
    EXPECT_EQ(LabelOf("TestAdScreen/Placement"), "reward_victory_x2");
    EXPECT_EQ(LabelOf("TestAdScreen/Countdown"), "Reward in 1");
    // This tap hits the ad away from its buttons, where only the game button lies beneath.
    Input().Tap(Screen({0, 300}));
    ASSERT_TRUE(TapWidget("TestAdScreen/Finish"));  // not yet: the countdown runs
    EXPECT_EQ(gameTaps, 1);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(service->Screen().IsOpen());

    // These frames outlast the 1 second countdown, so the same Finish button that was ignored
    // before now ends the ad.
    Frames(60);
    EXPECT_EQ(LabelOf("TestAdScreen/Countdown"), "Reward ready");
    ASSERT_TRUE(TapWidget("TestAdScreen/Finish"));
    EXPECT_EQ(calls, (std::vector<std::string>{"reward", "hidden"}));
    // Both the view and its scene object must be gone, because a leftover object could go on
    // swallowing taps. The next tap reaches the game and raises the count to 2.
    EXPECT_EQ(service->ScreenView(), nullptr);
    EXPECT_EQ(scene->Find(engine::TestAdScreenView::ObjectName), nullptr);
    EXPECT_EQ(gameTaps, 1);
    Input().Tap(Screen({0, 0}));
    Frames(3);
    EXPECT_EQ(gameTaps, 2);
}

TEST_F(TestAdScreenViewTest, TheCloseButtonEndsTheAdWithoutTheReward) {
    OpenAd();
    ASSERT_TRUE(TapWidget("TestAdScreen/Close"));
    EXPECT_EQ(calls, (std::vector<std::string>{"hidden"}));
    EXPECT_EQ(service->ScreenView(), nullptr);
    EXPECT_EQ(gameTaps, 0);
}

TEST_F(TestAdScreenViewTest, APointerHeldWhenTheAdOpensIsLetGo) {
    Input().Down(Screen({0, 0}));
    Frames(2);
    EXPECT_EQ(Events().PressedPointerCount(), 1);
    OpenAd();
    // Opening the ad cancels the press that began on the game button. The later release then has
    // no press to complete, so no click reaches the game.
    EXPECT_EQ(Events().PressedPointerCount(), 0);
    Input().Up(Screen({0, 0}));
    Frames(2);
    EXPECT_EQ(gameTaps, 0);
}

TEST_F(TestAdScreenViewTest, TheBannerStripFollowsTheBanner) {
    service->CreateBanner("banner", engine::BannerPosition::BottomCenter, glm::vec4(0.0f));
    // The view appears only once the banner has loaded at the next frame. Its strip then exists
    // but stays inactive until ShowBanner.
    EXPECT_EQ(service->BannerView(), nullptr);
    Frames(1);
    ASSERT_NE(service->BannerView(), nullptr);
    engine::GameObject* strip = scene->Find("TestBanner/Strip");
    ASSERT_NE(strip, nullptr);
    EXPECT_FALSE(strip->ActiveSelf());
    service->ShowBanner("banner");
    Frames(1);
    EXPECT_TRUE(strip->ActiveInHierarchy());
    EXPECT_EQ(LabelOf("TestBanner/Strip"), "TEST BANNER");
    glm::vec2 at;
    ASSERT_TRUE(Input().WidgetCenter("TestBanner/Strip", at));
    // The y axis runs up from the bottom edge here, so a strip from 0 to 50 has its centre at 25.
    EXPECT_FLOAT_EQ(at.y, 25.0f);  // the bottom 50 units of a 960-high screen
    service->HideBanner("banner");
    EXPECT_FALSE(strip->ActiveSelf());
}
