/*
 * Drives a local ad service through a scene's frames and checks which callbacks it raises, in
 * which order and on which frame. The fixture turns rewarded-ad callbacks into strings in one
 * list, so a test compares a whole sequence at once. Starting, loading and showing return before
 * their answers, and Frames is what delivers those. A test picks an outcome by filling the
 * service's script before the request that uses it. Banners have their own events, so their test
 * counts those separately.
 */
#include <gtest/gtest.h>

#include "engine/services/LocalAdMediationService.h"
#include "support/SceneFixture.h"

using engine::LocalAdMediationService;
using Show = LocalAdMediationService::RewardedShow;
using Load = LocalAdMediationService::RewardedLoad;

namespace {
// Records every callback of the service as one line.
class LocalAdMediationServiceTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The service is built on the scene, so the base fixture has to set that up first. Passing
        // false leaves the test screen off, and it then opens only for a show scripted as
        // TestScreen.
        service = std::make_unique<LocalAdMediationService>(*scene, false);
        auto& s = *service;
        s.OnRewardedAdLoaded.AddListener([this](const std::string&, const engine::MediationAdRecord&) { calls.push_back("loaded"); });
        // Failures are recorded with their code, so a scripted 204 reads "load failed 204" and
        // can't pass for another failure.
        s.OnRewardedAdLoadFailed.AddListener([this](const std::string&, const engine::MediationErrorRecord& e) {
            calls.push_back("load failed " + std::to_string(e.Code));
        });
        s.OnRewardedAdDisplayed.AddListener([this](const std::string&, const engine::MediationAdRecord& ad) {
            calls.push_back("displayed " + ad.Placement);
        });
        s.OnRewardedAdReceivedReward.AddListener([this](const std::string&, const engine::MediationAdRecord&) { calls.push_back("reward"); });
        s.OnRewardedAdHidden.AddListener([this](const std::string&, const engine::MediationAdRecord&) { calls.push_back("hidden"); });
        s.OnRewardedAdDisplayFailed.AddListener([this](const std::string&, const engine::MediationErrorRecord& e, const engine::MediationAdRecord&) {
            calls.push_back("display failed " + std::to_string(e.Code));
        });
    }
    // The service works on the scene, so it is destroyed while the scene still exists. It also
    // goes before the calls list that its listeners write to.
    void TearDown() override {
        service.reset();
        SceneFixture::TearDown();
    }
    // Brings the service to the state a show needs: started, with one ad ready for "unit". The
    // list is cleared so that a test sees only what its own show causes. A failed ASSERT here
    // leaves only this helper, and the calling test runs on.
    void StartAndLoad() {
        service->Initialize([this] { calls.push_back("started"); });
        service->LoadRewardedAd("unit");
        Frames(1);
        ASSERT_TRUE(service->IsRewardedAdReady("unit"));
        calls.clear();
    }
    std::unique_ptr<LocalAdMediationService> service;
    std::vector<std::string> calls;
};
}  // namespace

TEST_F(LocalAdMediationServiceTest, StartAndLoadAnswerAtTheNextFrameNeverInsideTheCall) {
    // This is checked before Initialize, so building the service is enough to log the notice.
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, "nothing is requested from or sent to any ad network"));
    service->Initialize([this] { calls.push_back("started"); });
    // The load is requested before the start has been answered. It isn't lost: one frame later
    // "started" and "loaded" both arrive, in that order.
    service->LoadRewardedAd("unit");
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(service->IsRewardedAdReady("unit"));
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"started", "loaded"}));
    EXPECT_TRUE(service->IsRewardedAdReady("unit"));
    // Readiness belongs to one ad unit, so loading "unit" says nothing about "other".
    EXPECT_FALSE(service->IsRewardedAdReady("other"));
}

// One row of the table: the scripted outcome, the exact callbacks it must cause, and whether an ad
// is ready afterwards. The length of calls also sets how many frames the test steps one at a time.
struct ScriptedShowCase {
    const char* name;
    Show show;
    std::vector<std::string> calls;
    bool readyAfter;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ScriptedShowCase. Without it a failure would print the row's raw bytes.
void PrintTo(const ScriptedShowCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from the GoogleTest base class, so only the parameter interface is
// added. TestWithParam would bring in a second copy of that base.
class ScriptedShows : public LocalAdMediationServiceTest, public ::testing::WithParamInterface<ScriptedShowCase> {};

TEST_P(ScriptedShows, EachAnswerComesOnAFrameOfItsOwn) {
    StartAndLoad();
    service->GetScript().shows.push_back(GetParam().show);
    service->ShowRewardedAd("unit", "reward_revive");
    EXPECT_TRUE(calls.empty());
    // The ad counts as used from the moment the show is requested, before it has been displayed.
    EXPECT_FALSE(service->IsRewardedAdReady("unit"));
    // After frame 0 there must be exactly 1 callback, after frame 1 exactly 2, and so on. Two
    // answers on one frame, or a frame without one, stop the test here.
    for (size_t frame = 0; frame < GetParam().calls.size(); ++frame) {
        Frames(1);
        ASSERT_EQ(calls.size(), frame + 1) << GetParam().name;
    }
    // Three spare frames would bring out a late or repeated callback, such as a reward after an
    // early close.
    Frames(3);
    EXPECT_EQ(calls, GetParam().calls) << GetParam().name;
    EXPECT_FALSE(service->AdOnScreen());
    EXPECT_EQ(service->IsRewardedAdReady("unit"), GetParam().readyAfter);
}

// The failure codes come back in the callback exactly as scripted. Only the last row sets the
// third value of Show, and it is also the only one that ends with an ad ready again.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, ScriptedShows,
    ::testing::Values(
        ScriptedShowCase{"rewarded", Show{}, {"displayed reward_revive", "reward", "hidden"}, false},
        ScriptedShowCase{"reward after hidden", Show{Show::Kind::RewardedAfterHidden}, {"displayed reward_revive", "hidden", "reward"}, false},
        ScriptedShowCase{"closed early", Show{Show::Kind::ClosedEarly}, {"displayed reward_revive", "hidden"}, false},
        ScriptedShowCase{"display failed", Show{Show::Kind::DisplayFailed, -5602}, {"display failed -5602"}, false},
        ScriptedShowCase{"display failed, another ad loaded", Show{Show::Kind::DisplayFailed, -1, true}, {"display failed -1"}, true}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores here, and names must be unique.
        // "display failed, another ad loaded" becomes "display_failed__another_ad_loaded", with
        // one underscore for the comma and one for the space. The cast matters because isalnum is
        // undefined for negative char values.
        std::string n = info.param.name;
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST_F(LocalAdMediationServiceTest, ShowingWithoutALoadedAdOrOverAnotherAdFailsToDisplay) {
    // An empty callback is accepted, so nothing is recorded for the start.
    service->Initialize({});
    service->ShowRewardedAd("unit", "p");
    Frames(1);
    // Code -24 answers a show with no ad loaded. The second half of the test gets -23 for a show
    // requested while another ad is on screen.
    EXPECT_EQ(calls, (std::vector<std::string>{"display failed -24"}));

    service->LoadRewardedAd("unit");
    Frames(1);
    calls.clear();
    service->GetScript().shows.push_back(Show{Show::Kind::ClosedEarly});
    service->ShowRewardedAd("unit", "p");
    // A second ad is loaded while the first show is pending. The later refusal of "q" therefore
    // can't come from a missing ad, only from the screen being taken.
    service->LoadRewardedAd("unit");
    Frames(1);  // displayed, and the second ad loaded
    service->ShowRewardedAd("unit", "q");
    Frames(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"displayed p", "loaded", "hidden", "display failed -23"}));
}

TEST_F(LocalAdMediationServiceTest, ScriptedLoadsFailOrNeverAnswerThenLoadsSucceedAgain) {
    service->Initialize({});
    // Scripted loads are used up in order, one per request. The third request finds the script
    // empty and succeeds.
    service->GetScript().loads = {Load{Load::Kind::Failed, 204}, Load{Load::Kind::NeverAnswers}};
    service->LoadRewardedAd("unit");
    Frames(1);
    service->LoadRewardedAd("unit");
    Frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"load failed 204"}));
    service->LoadRewardedAd("unit");
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"load failed 204", "loaded"}));
    // Requests are counted when made, not when answered: one failed, one stayed silent and one
    // loaded, which gives 3.
    EXPECT_EQ(service->LoadRequests(), 3);
}

TEST_F(LocalAdMediationServiceTest, AServiceScriptedNeverToStartNeverAnswers) {
    // The flag has to be set before Initialize. Ten frames then pass without an answer, where a
    // normal start needs one.
    service->GetScript().neverStarts = true;
    service->Initialize([this] { calls.push_back("started"); });
    Frames(10);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(service->Started());
}

TEST_F(LocalAdMediationServiceTest, TheTestScreenCountsDownInRealTimeAndItsButtonsDecide) {
    StartAndLoad();
    // Half a second is left, yet SecondsLeft reports 1 below, so the display rounds up and doesn't
    // show 0 while the wait goes on.
    service->CountdownSeconds = 0.5f;
    service->GetScript().shows.push_back(Show{Show::Kind::TestScreen});
    service->ShowRewardedAd("unit", "reward_medkit");
    Frames(1);
    ASSERT_TRUE(service->Screen().IsOpen());
    EXPECT_TRUE(service->Screen().BlocksInput());
    EXPECT_EQ(service->Screen().Placement(), "reward_medkit");
    EXPECT_EQ(service->Screen().SecondsLeft(), 1);
    EXPECT_FALSE(service->Screen().PressFinish());  // not before the countdown has run out

    engine::Time::SetTimeScale(0.0f);  // a paused game still counts the ad down
    // 15 frames of 1/30 s add up to exactly the 0.5 s countdown. With the time scale at 0, scaled
    // time would not have moved at all.
    Frames(15, 1.0f / 30.0f);
    EXPECT_EQ(service->Screen().GetState(), engine::TestAdScreen::State::Finishable);
    EXPECT_EQ(service->Screen().CountdownText(), "Reward ready");
    // The press closes the screen at once, but the callbacks wait. "reward" and "hidden" arrive
    // during the next two frames, so the list still holds only "displayed".
    EXPECT_TRUE(service->Screen().PressFinish());
    EXPECT_FALSE(service->Screen().IsOpen());
    EXPECT_EQ(calls, (std::vector<std::string>{"displayed reward_medkit"}));
    Frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"displayed reward_medkit", "reward", "hidden"}));

    // The first show used up its ad, so another must be loaded. The time scale is still 0, which
    // shows that loads and answers don't depend on it either.
    service->LoadRewardedAd("unit");
    Frames(1);
    calls.clear();
    service->GetScript().shows.push_back(Show{Show::Kind::TestScreen});
    service->ShowRewardedAd("unit", "reward_medkit");
    Frames(1);
    // Closing is allowed while the countdown still runs, and it gives "hidden" without "reward".
    EXPECT_TRUE(service->Screen().PressClose());
    Frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"displayed reward_medkit", "hidden"}));
}

// A window driven by a script (made while scripted) decides as a headless run: a show the script
// leaves open is rewarded at once; its banner strip is drawn as a player's window draws it.
TEST_F(LocalAdMediationServiceTest, AScriptedWindowRewardsShowsAtOnceAndStillDrawsItsBanner) {
    for (bool scripted : {false, true}) {
        // The static default matters while the service is being built, so it is put back straight
        // afterwards and can't leak into other tests.
        LocalAdMediationService::SetScriptedByDefault(scripted);
        // This replaces the fixture's service together with its listeners, so calls records
        // nothing here and the test counts rewards itself.
        service = std::make_unique<LocalAdMediationService>(*scene, true);
        LocalAdMediationService::SetScriptedByDefault(false);
        int rewards = 0;
        service->OnRewardedAdReceivedReward.AddListener([&](const std::string&, const engine::MediationAdRecord&) { ++rewards; });
        service->Initialize([] {});
        service->LoadRewardedAd("unit");
        service->CreateBanner("banner", engine::BannerPosition::BottomCenter, glm::vec4(0.0f));
        Frames(1);
        service->ShowBanner("banner");
        service->ShowRewardedAd("unit", "reward_medkit");
        // Three frames are enough for displayed, reward and hidden. The scripted window has
        // finished by then with 1 reward, while the player's window still waits on its open screen
        // with 0.
        Frames(3);
        EXPECT_EQ(service->Screen().IsOpen(), !scripted) << scripted;
        EXPECT_EQ(rewards, scripted ? 1 : 0) << scripted;
        EXPECT_NE(service->BannerView(), nullptr) << scripted;
        // The listener holds a reference to rewards, which ends with this pass of the loop, so the
        // service has to go first.
        service.reset();
    }
}

TEST_F(LocalAdMediationServiceTest, BannersLoadAtTheNextFrameAndKeepTheirVisibilityAndPosition) {
    int loaded = 0, failed = 0;
    service->OnBannerLoaded.AddListener([&](const std::string&, const engine::MediationAdRecord&) { ++loaded; });
    service->OnBannerLoadFailed.AddListener([&](const std::string&, const engine::MediationErrorRecord&) { ++failed; });
    // Initialize is not called in this test: a banner loads without it. Like an ad, it reports
    // only at the next frame.
    service->CreateBanner("banner", engine::BannerPosition::BottomCenter, glm::vec4(0.0f));
    EXPECT_EQ(loaded, 0);
    Frames(1);
    EXPECT_EQ(loaded, 1);
    ASSERT_NE(service->Banner("banner"), nullptr);
    // A loaded banner stays hidden until ShowBanner. Showing, moving and hiding then take effect
    // at once, without a frame in between.
    EXPECT_FALSE(service->Banner("banner")->visible);
    service->ShowBanner("banner");
    service->SetBannerPosition("banner", engine::BannerPosition::TopCenter);
    EXPECT_TRUE(service->Banner("banner")->visible);
    EXPECT_EQ(service->Banner("banner")->position, engine::BannerPosition::TopCenter);
    service->HideBanner("banner");
    EXPECT_FALSE(service->Banner("banner")->visible);

    service->GetScript().bannerLoadFails = true;
    service->CreateBanner("other", engine::BannerPosition::BottomCenter, glm::vec4(0.0f));
    Frames(1);
    EXPECT_EQ(failed, 1);
}
