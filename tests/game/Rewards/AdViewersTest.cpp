/*
 * Drives the rewarded, interstitial and banner viewers against a local mediation service whose
 * loads and shows can be scripted. A rewarded request reports availability, start and outcome as
 * analytics events and answers its callback once. When an ad is shown, the answer needs frames to
 * arrive; a refusal comes before the call returns. Tests collect the answers and the event names
 * in order, so a missing, repeated or misplaced one shows up.
 */
#include <gtest/gtest.h>

#include "Rewards/AdViewer.h"
#include "Rewards/BannerAdViewer.h"
#include "Rewards/RewardedAdViewer.h"
#include "support/AdsFixture.h"

using engine::LocalAdMediationService;
using engine::Log;
using engine::LogLevel;
using Show = LocalAdMediationService::RewardedShow;
using Load = LocalAdMediationService::RewardedLoad;

namespace {
// An offer popup that asks for an ad and keeps only a weak handle to itself in its callback.
struct OfferPopup : engine::Component {
    int rewards = 0;
    int refusals = 0;
    void Ask(RewardedAdViewer& viewer, const std::string& placement) {
        viewer.ShowRewardedAd(
            [self = engine::Handle<OfferPopup>(this)](bool ok) {
                // Get() gives null once the popup is destroyed, and the answer is then dropped. A
                // raw pointer captured here would dangle.
                if (OfferPopup* popup = self.Get()) (ok ? popup->rewards : popup->refusals)++;
            },
            placement);
    }
};

class AdViewersTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        // Instance is static and carries over between tests; a viewer left in it would make the
        // next one destroy itself as a duplicate.
        RewardedAdViewer::Instance.Reset();
    }
    void MakeViewer() {
        viewer = scene->CreateGameObject("RewardedAdViewer")->AddComponent<RewardedAdViewer>();
        viewer->Init();
        // In the lobby the level manager describes the area the next battle will play.
        viewer->_levelManager = [] { return RewardedAdViewer::LevelInfo{"AREA 2-3", "boss"}; };
    }
    void Ask(const std::string& placement = "reward_revive") {
        // Answers are appended rather than stored in a flag, so a second call of the same callback
        // would be noticed.
        viewer->ShowRewardedAd([this](bool ok) { answers.push_back(ok); }, placement);
    }
    // "name result" for each rewarded event.
    std::vector<std::string> AdEvents() const {
        std::vector<std::string> out;
        for (auto& e : Events())
            if (e.name.rfind("video_ads_", 0) == 0) out.push_back(e.name + " " + Text(e, "result"));
        return out;
    }
    RewardedAdViewer* viewer = nullptr;
    std::vector<bool> answers;
};

ServicesSettings Unsubscribed() {
    ServicesSettings s = AdsFixture::TestSettings();
    s.bSubscribeOnStart = false;  // only the viewer's own events
    return s;
}
}  // namespace

TEST_F(AdViewersTest, AnAdWatchedToTheEndSendsThreeEventsAnswersTrueOnceAndRestartsTheCooldown) {
    BuildAndStart(Unsubscribed());
    MakeViewer();
    // Lets game time move on, so that a restarted cooldown differs from the value set at startup.
    Frames(10);
    double before = ads->LastInterShown;
    Ask();
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(viewer->RequestRunning());
    // The first two events are sent inside the call, while the answer is still to come.
    EXPECT_EQ(AdEvents(), (std::vector<std::string>{"video_ads_available OK", "video_ads_started OK"}));
    Frames(3);
    EXPECT_EQ(answers, (std::vector<bool>{true}));
    EXPECT_EQ(AdEvents(), (std::vector<std::string>{"video_ads_available OK", "video_ads_started OK", "video_ads_watch watched"}));
    // A rewarded ad restarts the interstitial cooldown as well, so the two kinds do not follow
    // each other closely.
    EXPECT_GT(ads->LastInterShown, before);
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "Ad finished. Success: True"));

    auto watch = Events("video_ads_watch").at(0);
    std::vector<std::string> keys;
    for (auto& [k, v] : watch.parameters) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"ad_type", "placement", "result", "connection", "level_name", "level_type"}));
    EXPECT_EQ(Text(watch, "ad_type"), "rewarded");
    EXPECT_EQ(Text(watch, "placement"), "reward_revive");
    // Index 3 is "connection" by the order just checked. It has to be sent as an integer, not as
    // the text "1".
    EXPECT_TRUE(std::holds_alternative<int32_t>(watch.parameters[3].second));
    EXPECT_EQ(Text(watch, "connection"), "1");
    EXPECT_EQ(Text(watch, "level_name"), "AREA 2-3");
    EXPECT_EQ(Text(watch, "level_type"), "boss");
    for (auto& e : Events()) EXPECT_FALSE(e.flush);
}

TEST_F(AdViewersTest, AnAdClosedEarlyAnswersFalseAndReportsCanceled) {
    BuildAndStart(Unsubscribed());
    MakeViewer();
    // Queued before the request, because the show takes its outcome from the script.
    service->GetScript().shows.push_back(Show{Show::Kind::ClosedEarly});
    Ask();
    Frames(3);
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    EXPECT_EQ(AdEvents(), (std::vector<std::string>{"video_ads_available OK", "video_ads_started OK", "video_ads_watch canceled"}));
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "Ad finished. Success: False"));
}

TEST_F(AdViewersTest, NoLoadedAdAnswersFalseBeforeTheCallReturns) {
    // Built without starting, so the script is in place before InitMediation begins to load;
    // otherwise an ad could be ready already.
    Build(Unsubscribed());
    service->GetScript().loads.push_back(Load{Load::Kind::NeverAnswers});
    ads->InitMediation();
    Frames(1);
    analytics->Init();
    MakeViewer();
    engine::NetworkReachability::SetOverride(false);
    Ask();
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    EXPECT_FALSE(viewer->RequestRunning());
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "[Corvalt] Ad has not been loaded yet"));
    // No "started" event appears, since nothing was shown, but the closing "watch" event still
    // gives the reason.
    EXPECT_EQ(AdEvents(), (std::vector<std::string>{"video_ads_available NOT_LOADED", "video_ads_watch NOT_LOADED"}));
    EXPECT_EQ(Text(Events().at(0), "connection"), "0");
    // Later frames must not bring a second answer.
    Frames(5);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(AdViewersTest, WithoutAnAdWrapperTheAnswerIsFalseAndTheEventsSayError) {
    Build(Unsubscribed());
    analytics->Init();
    // Only the ad wrapper goes. Analytics stays, so the failure can still be reported, as ERROR
    // rather than NOT_LOADED.
    scene->Destroy(&ads->gameObject());
    MakeViewer();
    Ask();
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    EXPECT_EQ(AdEvents(), (std::vector<std::string>{"video_ads_available ERROR", "video_ads_watch ERROR"}));
}

TEST_F(AdViewersTest, ASecondRequestWhileAnAdRunsIsRefusedAtOnceAndTheFirstKeepsItsAnswer) {
    BuildAndStart(Unsubscribed());
    MakeViewer();
    std::vector<bool> second;
    Ask("reward_revive");
    viewer->ShowRewardedAd([&](bool ok) { second.push_back(ok); }, "reward_medkit");
    EXPECT_EQ(second, (std::vector<bool>{false}));
    Frames(3);
    EXPECT_EQ(answers, (std::vector<bool>{true}));
    EXPECT_EQ(second.size(), 1u);
    // The refused request's two ERROR events fall between the start and the end of the first ad,
    // which carries on undisturbed.
    EXPECT_EQ(AdEvents(), (std::vector<std::string>{"video_ads_available OK", "video_ads_started OK", "video_ads_available ERROR",
                                                    "video_ads_watch ERROR", "video_ads_watch watched"}));
    // The last outcome still names the first placement, so the refused request did not overwrite
    // it.
    EXPECT_EQ(Text(Events("video_ads_watch").back(), "placement"), "reward_revive");
}

TEST_F(AdViewersTest, AWrapperDestroyedDuringAnAdAnswersItFalseAndFreesTheViewer) {
    BuildAndStart(Unsubscribed());
    MakeViewer();
    Ask("reward_revive");
    EXPECT_TRUE(viewer->RequestRunning());
    scene->Destroy(&ads->gameObject());
    // The answer arrives during Destroy, with no frame in between. Without it the viewer would
    // wait for a wrapper that no longer exists and refuse later requests.
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    EXPECT_FALSE(viewer->RequestRunning());
    EXPECT_EQ(AdEvents().back(), "video_ads_watch ERROR");
    // Analytics goes too, so that the build below starts from a fresh pair of services.
    scene->Destroy(&analytics->gameObject());
    Frames(2);

    // The viewer itself is not rebuilt, so it has to find the new services on its next request.
    BuildAndStart(Unsubscribed());  // new services: the next request is served
    Ask("reward_medkit");
    Frames(3);
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

TEST_F(AdViewersTest, AnAnswerAfterItsPopupIsGoneDoesNothing) {
    BuildAndStart(Unsubscribed());
    MakeViewer();
    auto* popup = scene->CreateGameObject("RevivePopup")->AddComponent<OfferPopup>();
    popup->Ask(*viewer, "reward_revive");
    // Destroyed between the request and its answer, which is the case the weak handle covers.
    scene->Destroy(&popup->gameObject());
    Frames(4);
    EXPECT_EQ(AdEvents().back(), "video_ads_watch watched");
    // The request ends even though nobody is left to hear the answer, so the next popup can be
    // served.
    EXPECT_FALSE(viewer->RequestRunning());

    auto* next = scene->CreateGameObject("MedkitPopup")->AddComponent<OfferPopup>();
    Frames(2);
    next->Ask(*viewer, "reward_medkit");
    Frames(4);
    EXPECT_EQ(next->rewards, 1);
}

TEST_F(AdViewersTest, ASecondViewerDestroysItsOwnObject) {
    MakeViewer();
    auto* second = scene->CreateGameObject("Second")->AddComponent<RewardedAdViewer>();
    second->Init();
    EXPECT_TRUE(second->gameObject().IsDestroyed());
    // The first viewer keeps its place; the newcomer gives way.
    EXPECT_EQ(RewardedAdViewer::Instance.Get(), viewer);
}

TEST_F(AdViewersTest, InterstitialRequestsHandControlBackAtOnce) {
    BuildAndStart(Unsubscribed());
    auto* adViewer = scene->CreateGameObject("AdViewer")->AddComponent<AdViewer>();
    // The frames between the steps move game time on, so a changed LastInterShown can be told from
    // an old one.
    Frames(30);
    adViewer->Init(nullptr);
    EXPECT_DOUBLE_EQ(ads->LastInterShown, engine::Time::GameTime());
    Frames(30);
    adViewer->ActivateAdTrigger();
    double first = ads->LastInterShown;
    EXPECT_DOUBLE_EQ(first, engine::Time::GameTime());
    Frames(30);
    adViewer->ActivateAdTrigger();
    // The second trigger leaves the time alone: only the first one restarts the cooldown here.
    EXPECT_EQ(ads->LastInterShown, first);
    EXPECT_TRUE(adViewer->IsFirstAdShown());

    std::vector<bool> closed;
    adViewer->ShowInterstitialAd([&](bool ok) { closed.push_back(ok); }, "inter_before_level");
    // The callback gets false within the call, and the frames below confirm that no further answer
    // follows.
    EXPECT_EQ(closed, (std::vector<bool>{false}));
    adViewer->ShowInterstitialAdWithOffer("inter_after_level");
    Frames(3);
    EXPECT_EQ(closed.size(), 1u);
    EXPECT_TRUE(Events().empty());
}

TEST_F(AdViewersTest, TheBannerViewerTogglesTheBannerAtTheBottom) {
    auto* banner = scene->CreateGameObject("BannerAdViewer")->AddComponent<BannerAdViewer>();
    // Called before the services exist: the request is logged and the banner stays off.
    banner->ShowBanner(true);
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "AdsManager does not exist!"));
    EXPECT_FALSE(banner->BannerIsShown());

    BuildAndStart(Unsubscribed());
    // The same viewer works once the services are there, so it does not hold on to the earlier
    // failure.
    banner->ShowBanner(true);
    EXPECT_TRUE(banner->BannerIsShown());
    ASSERT_NE(service->Banner(BannerUnit), nullptr);
    EXPECT_TRUE(service->Banner(BannerUnit)->visible);
    EXPECT_EQ(service->Banner(BannerUnit)->position, engine::BannerPosition::BottomCenter);
    banner->ShowBanner(false);
    // Hiding keeps the banner in the service and turns off its visibility, so it can still be
    // looked up.
    EXPECT_FALSE(service->Banner(BannerUnit)->visible);
}
