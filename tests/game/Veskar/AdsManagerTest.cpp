/*
 * Drives the ad wrapper through its calls and plays out the answers of a scripted local ad service
 * frame by frame. A request gives an immediate result code; the callback and the wrapper's
 * notifications, collected as text in order of arrival, show how the ad ended. Scripts for loads
 * must be in place before InitMediation, those for shows before the request that uses them. The
 * service answers on later frames, so the frame counts matter to the results. Further tests cover
 * the banner, the terms panel, the keywords and the choice of service.
 */
#include <gtest/gtest.h>

#include "Veskar/ServiceSelection.h"
#include "engine/platform/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedInput.h"
#include "Veskar/TermsConsent.h"
#include "Veskar/TermsPanel.h"
#include "support/AdsFixture.h"

using engine::LocalAdMediationService;
using engine::Log;
using engine::LogLevel;
using Show = LocalAdMediationService::RewardedShow;
using Load = LocalAdMediationService::RewardedLoad;
using Veskar::AdInfo;
using Veskar::AdsManager;
using Veskar::EResultCode;

namespace {
// Records the wrapper's notifications and one caller's answers.
class AdsManagerTest : public AdsFixture {
protected:
    // Each note joins the event with the fields it carries, so one comparison of the list checks
    // order, content and repeats. The lambdas capture the fixture, which has to outlive the
    // wrapper's events.
    void Listen() {
        ads->OnAdAvailable.AddListener([this](const AdInfo& i) { notes.push_back("available " + i.Placement + " " + i.Availability); });
        ads->OnAdStarted.AddListener([this](const AdInfo& i) { notes.push_back("started " + i.Placement); });
        ads->OnAdShown.AddListener([this](const AdInfo& i) { notes.push_back("shown " + i.Placement + " " + i.Availability); });
        ads->OnAdDisplayError.AddListener([this](const engine::MediationAdRecord&, const engine::MediationErrorRecord& e, const AdInfo& i) {
            notes.push_back("display error " + i.Placement + " " + std::to_string(e.Code));
        });
    }
    // Subscribing comes after the start, when the banner's load has already been reported, so the
    // notes begin with the test's own request.
    void StartListening() {
        BuildAndStart();
        Listen();
        instigator = scene->CreateGameObject("Popup");
    }
    // The returned code tells whether the request was taken; the outcome of the ad arrives later,
    // through the callback, as one more entry in the answers.
    EResultCode Request(const std::string& placement = "reward_revive") {
        return AdsManager::ShowRewarded(instigator, [this](bool ok) { answers.push_back(ok); }, placement);
    }
    void MakeCanvas() {
        engine::GameObject* o = scene->CreateGameObject("Canvas");
        o->AddComponent<engine::ui::RectTransform>();
        o->AddComponent<engine::ui::Canvas>();
    }
    std::vector<std::string> notes;
    std::vector<bool> answers;
    engine::GameObject* instigator = nullptr;
};
}  // namespace

TEST_F(AdsManagerTest, StartsAtOnceAndIsReadyOnceTheServiceReportsStarted) {
    engine::Application::SetVersion("1.2.3");
    Build();
    int initialized = 0;
    ads->OnAdsManagerInitialized.AddListener([&] { ++initialized; });
    EXPECT_FALSE(AdsManager::Ready());
    ads->InitMediation();
    EXPECT_EQ(initialized, 1);
    // The wrapper's own flag is set by InitMediation, while the static Ready also waits for the
    // service.
    EXPECT_TRUE(ads->bReady());
    EXPECT_FALSE(AdsManager::Ready());  // the service answers at the next frame
    // The mark starts at -30, before any frame has run; an ad that finishes moves it to the
    // current game time.
    EXPECT_DOUBLE_EQ(ads->LastInterShown, -30.0);
    EXPECT_TRUE(service->HasSdkKey());
    EXPECT_EQ(service->Keywords(), (std::vector<std::string>{"tier:upper", "app_version:123"}));
    Frames(1);
    EXPECT_TRUE(AdsManager::Ready());
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "[Corvalt] Ad mediation service is initialized."));
    EXPECT_FALSE(Log::Contains(LogLevel::Info, "test-sdk-key"));
}

TEST_F(AdsManagerTest, ASecondStartOnlyTellsLateListenersAndAnAdStillFinishesOnce) {
    StartListening();
    int initialized = 0;
    // This listener joins after the first start, so the single call it counts comes from the
    // second one. If that start also subscribed to the service again, the ad below could be
    // answered and noted twice.
    ads->OnAdsManagerInitialized.AddListener([&] { ++initialized; });
    ads->InitMediation();
    EXPECT_EQ(initialized, 1);
    EXPECT_EQ(Request(), EResultCode::OK);
    Frames(4);
    EXPECT_EQ(answers, (std::vector<bool>{true}));
    EXPECT_EQ(notes, (std::vector<std::string>{"available reward_revive available", "started reward_revive",
                                               "shown reward_revive watched"}));
}

TEST_F(AdsManagerTest, AnAdWatchedToItsRewardAnswersTrueOnceAndRestartsTheCooldown) {
    StartListening();
    EXPECT_EQ(Request(), EResultCode::OK);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(notes, (std::vector<std::string>{"available reward_revive available", "started reward_revive"}));
    ASSERT_TRUE(ads->CurrentAdInfo);
    Frames(3);
    EXPECT_EQ(answers, (std::vector<bool>{true}));
    EXPECT_EQ(notes.back(), "shown reward_revive watched");
    EXPECT_FALSE(ads->CurrentAdInfo);
    // Equality with the present time means that the ad ended in the last of the three frames; one
    // frame more would move the clock past the mark.
    EXPECT_DOUBLE_EQ(ads->LastInterShown, engine::Time::GameTime());
    Frames(5);
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_TRUE(AdsManager::Ready());  // the next ad has loaded
    EXPECT_EQ(Request(), EResultCode::OK);
}

// One way for an ad to end: what the service plays, the answer the caller gets and the word that
// closes the final note.
struct FinishCase {
    const char* name;
    Show show;
    bool answer;
    const char* shown;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FinishCase.
void PrintTo(const FinishCase& c, std::ostream* os) { *os << c.name; }

class AdEndings : public AdsManagerTest, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(AdEndings, SuccessIsDecidedWhenTheAdIsHidden) {
    StartListening();
    service->GetScript().shows.push_back(GetParam().show);
    EXPECT_EQ(Request(), EResultCode::OK);
    // Six frames leave room for a reward that follows the hiding; the single false must still
    // stand after it.
    Frames(6);
    EXPECT_EQ(answers, (std::vector<bool>{GetParam().answer}));
    EXPECT_EQ(notes.back(), std::string("shown reward_revive ") + GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Endings, AdEndings,
                         ::testing::Values(FinishCase{"Watched", Show{Show::Kind::Rewarded}, true, "watched"},
                                           FinishCase{"ClosedEarly", Show{Show::Kind::ClosedEarly}, false, "canceled"},
                                           // The reward reported after the ad was hidden comes too late.
                                           FinishCase{"RewardAfterHidden", Show{Show::Kind::RewardedAfterHidden}, false,
                                                      "canceled"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsManagerTest, NoLoadedAdAnswersNotLoadedNeverCallsBackAndProbesTheConnection) {
    // Build leaves the wrapper unstarted, so the silent load can be scripted before the first one
    // is requested.
    Build();
    service->GetScript().loads.push_back(Load{Load::Kind::NeverAnswers});
    ads->InitMediation();
    Frames(2);
    Listen();
    instigator = scene->CreateGameObject("Popup");
    EXPECT_TRUE(ads->bHasInternet);
    // The code is the whole answer here, as the callback does not run. Two refusals in a row lead
    // to one warning, not one each.
    EXPECT_EQ(Request(), EResultCode::NOT_LOADED);
    EXPECT_EQ(Request(), EResultCode::NOT_LOADED);
    Frames(1);  // no probe address: no connection, without a request
    EXPECT_FALSE(ads->bHasInternet);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "[Corvalt] Some problem with connection."));
    Frames(5);
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(notes.empty());
}

class NoRetryCodes : public AdsManagerTest, public ::testing::WithParamInterface<int> {};

TEST_P(NoRetryCodes, CancelTheAdWithoutARetry) {
    StartListening();
    // The last field makes a second ad ready, so the lone show request proves that the code itself
    // rules out a retry.
    service->GetScript().shows.push_back(Show{Show::Kind::DisplayFailed, GetParam(), true});
    EXPECT_EQ(Request(), EResultCode::OK);
    Frames(3);
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    EXPECT_EQ(service->ShowRequests(), 1);
    EXPECT_EQ(notes, (std::vector<std::string>{"available reward_revive available", "started reward_revive",
                                               "display error reward_revive " + std::to_string(GetParam()),
                                               "shown reward_revive canceled"}));
}

INSTANTIATE_TEST_SUITE_P(Codes, NoRetryCodes, ::testing::Values(-23, -5602));

TEST_F(AdsManagerTest, AnotherErrorWithASecondAdLoadedShowsThatAdAsWaited) {
    StartListening();
    // Only the failed show is scripted; the next one runs by the service's default and is watched.
    // A display error does not end the request here: the second ad is noted as waited, without a
    // new started note, and the caller gets one answer.
    service->GetScript().shows.push_back(Show{Show::Kind::DisplayFailed, -4205, true});
    EXPECT_EQ(Request(), EResultCode::OK);
    Frames(5);
    EXPECT_EQ(service->ShowRequests(), 2);
    EXPECT_EQ(answers, (std::vector<bool>{true}));
    EXPECT_EQ(notes, (std::vector<std::string>{"available reward_revive available", "started reward_revive",
                                               "display error reward_revive -4205", "available reward_revive waited",
                                               "shown reward_revive watched"}));
}

TEST_F(AdsManagerTest, AnotherErrorWithoutASecondAdCancels) {
    StartListening();
    // With false in the last field no second ad is ready, so the code that allowed another show
    // above now ends the request.
    service->GetScript().shows.push_back(Show{Show::Kind::DisplayFailed, -4205, false});
    EXPECT_EQ(Request(), EResultCode::OK);
    Frames(3);
    EXPECT_EQ(service->ShowRequests(), 1);
    EXPECT_EQ(answers, (std::vector<bool>{false}));
}

TEST_F(AdsManagerTest, ASecondRequestWhileAnAdRunsIsRefusedAndTheFirstKeepsItsAnswer) {
    StartListening();
    std::vector<bool> second;
    EXPECT_EQ(Request("reward_revive"), EResultCode::OK);
    // A refusal is reported by the code alone: the second callback does not run and the service
    // sees no second show.
    EXPECT_EQ(AdsManager::ShowRewarded(instigator, [&](bool ok) { second.push_back(ok); }, "reward_medkit"), EResultCode::ERROR);
    Frames(4);
    EXPECT_EQ(answers, (std::vector<bool>{true}));
    EXPECT_TRUE(second.empty());
    EXPECT_EQ(service->ShowRequests(), 1);
}

TEST_F(AdsManagerTest, AnAnswerForADestroyedInstigatorIsDroppedWithAnError) {
    StartListening();
    EXPECT_EQ(Request(), EResultCode::OK);
    // The object goes away while the ad is still running. The caller's answer is then dropped, but
    // the listeners still hear how the ad ended.
    scene->Destroy(instigator);
    Frames(4);
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "[Corvalt] Ads Instigator was destroyed or nulled"));
    EXPECT_EQ(notes.back(), "shown reward_revive watched");
}

TEST_F(AdsManagerTest, WithoutAWrapperShowsAnswerErrorBannersLogAndTheCooldownIsLeftAlone) {
    bool called = false;
    // Nothing was built, so these static calls have no wrapper to work on. The show and the banner
    // call each log an error, the cooldown call logs none, and no wrapper is created as a side
    // effect.
    EXPECT_EQ(AdsManager::ShowRewarded(nullptr, [&](bool) { called = true; }, "reward_revive"), EResultCode::ERROR);
    EXPECT_FALSE(called);
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
    AdsManager::ToggleBanner(true, engine::BannerPosition::BottomCenter);
    EXPECT_EQ(Log::Count(LogLevel::Error), 2);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "[Corvalt] Ads Manager doesn't exist!"));
    AdsManager::RestartInterstitialCooldown();
    EXPECT_EQ(Log::Count(LogLevel::Error), 2);
    EXPECT_FALSE(AdsManager::Exist());
    EXPECT_FALSE(AdsManager::Ready());
}

TEST_F(AdsManagerTest, ABareWrapperFromInstanceHasNoServiceAndAnswersNotLoaded) {
    AdsManager& bare = AdsManager::Instance();
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "[Corvalt] AdsManager wasn't created yet!"));
    EXPECT_EQ(bare.gameObject().Name(), "AdsManager");
    EXPECT_TRUE(AdsManager::Exist());
    EXPECT_EQ(&AdsManager::Instance(), &bare);
    EXPECT_TRUE(bare.bReady());  // started itself at creation, without a service
    EXPECT_FALSE(AdsManager::Ready());
    bool called = false;
    // With a wrapper but no service the code is NOT_LOADED, where a missing wrapper gives ERROR.
    EXPECT_EQ(AdsManager::ShowRewarded(nullptr, [&](bool) { called = true; }, "reward_revive"), EResultCode::NOT_LOADED);
    AdsManager::ToggleBanner(true, engine::BannerPosition::BottomCenter);
    Frames(2);
    EXPECT_FALSE(called);
}

TEST_F(AdsManagerTest, ASecondWrapperDestroysItself) {
    Build();
    engine::GameObject* other = scene->CreateGameObject("Other");
    // The check runs as the component is added: the newcomer destroys its whole object before a
    // frame passes, and the first wrapper stays the instance.
    other->AddComponent<AdsManager>();
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "[Corvalt] Two AdsManagers at the same time!"));
    EXPECT_TRUE(other->IsDestroyed());
    EXPECT_EQ(&AdsManager::Instance(), ads);
}

TEST_F(AdsManagerTest, AnEmptySdkKeyNeverStartsTheService) {
    Build();
    ads->CustomSettings.SDKKey = "";  // a wrapper configured by hand, past the service selection
    int initialized = 0;
    ads->OnAdsManagerInitialized.AddListener([&] { ++initialized; });
    ads->InitMediation();
    Frames(10);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "[Corvalt] Cant init SDK with a null SDK key!"));
    // The wrapper still announces its own start, as that event does not depend on the service.
    EXPECT_EQ(initialized, 1);
    EXPECT_FALSE(AdsManager::Ready());
    EXPECT_FALSE(service->Started());
    EXPECT_EQ(AdsManager::ShowRewarded(nullptr, nullptr, "reward_revive"), EResultCode::NOT_LOADED);
}

TEST_F(AdsManagerTest, EmptyAdUnitIdsAreLoggedOnceWithoutTheirValues) {
    Build();
    // The ids are cleared after Build, because the service selection would swap empty ones for its
    // local markers.
    ads->CustomSettings.RewardedID = "";
    ads->CustomSettings.BannerID = "";
    service->GetScript().loads = {Load{Load::Kind::Failed}};
    ads->InitMediation();
    Frames(2);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "[Corvalt] Banner ID in Settings is Empty!"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "[Corvalt] Rewarded ID in Settings is Empty!"));
    // 200 frames of 1/50 s make 4 s, enough to pass the wait. The second load meets the same empty
    // id, yet its message is not logged again.
    Frames(200, 1.0f / 50.0f);  // the failed load is retried after 3 s
    EXPECT_EQ(service->LoadRequests(), 2);
    int emptyIdLogs = 0;
    for (auto& e : Log::Captured()) emptyIdLogs += e.message.find("ID in Settings is Empty") != std::string::npos;
    EXPECT_EQ(emptyIdLogs, 2);
}

TEST_F(AdsManagerTest, AFailedLoadIsRetriedEveryThreeRealSeconds) {
    Build();
    service->GetScript().loads = {Load{Load::Kind::Failed}, Load{Load::Kind::Failed}};
    ads->InitMediation();
    Frames(2);  // started, first load failed
    EXPECT_EQ(service->LoadRequests(), 1);
    // Stopping the game clock shows that the wait runs on real time. 89 frames of 1/30 s are about
    // 2.97 s, and the 90th reaches 3 s.
    engine::Time::SetTimeScale(0.0f);
    Frames(89, 1.0f / 30.0f);
    EXPECT_EQ(service->LoadRequests(), 1);
    Frames(1, 1.0f / 30.0f);
    EXPECT_EQ(service->LoadRequests(), 2);
    // 91 frames are about 3.03 s, one frame more than the wait. The third load is past the end of
    // the script and succeeds, so a request is accepted one frame later.
    Frames(91, 1.0f / 30.0f);
    EXPECT_EQ(service->LoadRequests(), 3);
    Frames(1, 1.0f / 30.0f);
    EXPECT_EQ(AdsManager::ShowRewarded(nullptr, nullptr, "p"), EResultCode::OK);
}

TEST_F(AdsManagerTest, TheBannerLoadsIsReportedAndFollowsTheToggle) {
    Build();
    // Listening starts before InitMediation, as the banner is loaded and reported in the first
    // frames. Started is noted at the load although the banner is still hidden.
    Listen();
    ads->InitMediation();
    Frames(2);
    EXPECT_EQ(notes, (std::vector<std::string>{"available banner available", "started banner"}));
    const auto* banner = service->Banner(BannerUnit);
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->visible);

    AdsManager::ToggleBanner(true, engine::BannerPosition::TopCenter);
    EXPECT_TRUE(banner->visible);
    EXPECT_EQ(banner->position, engine::BannerPosition::TopCenter);
    AdsManager::ToggleBanner(false, engine::BannerPosition::BottomCenter);
    EXPECT_FALSE(banner->visible);
    // The flag overrides the caller: a request to show has no effect while it is false.
    ads->bCanShowBanner = false;
    AdsManager::ToggleBanner(true, engine::BannerPosition::BottomCenter);
    EXPECT_FALSE(banner->visible);

    service->ReportBannerRevenue(BannerUnit);
    Frames(1);
    EXPECT_EQ(notes.back(), "shown banner available");
}

TEST_F(AdsManagerTest, AFailedBannerIsReportedNotAvailableAndNotStarted) {
    Build();
    Listen();
    service->GetScript().bannerLoadFails = true;
    ads->InitMediation();
    Frames(2);
    EXPECT_EQ(notes, (std::vector<std::string>{"available banner not_available"}));
}

TEST_F(AdsManagerTest, TermsAcceptedBeforeSkipThePanelAndTheServiceStartsAtOnce) {
    // A stored acceptance replaces the panel, and consent is passed on during InitMediation. The
    // canvas is there so that a missing panel can't be put down to a missing canvas.
    engine::DevicePrefs::SetInt("UserAcceptTerms", 1);
    ServicesSettings settings = TestSettings();
    settings.bUseTermsAndATT = true;
    Build(settings);
    MakeCanvas();
    ads->InitMediation();
    EXPECT_TRUE(ads->bReady());
    EXPECT_TRUE(service->HasUserConsent());
    EXPECT_EQ(scene->FindByName("TermsPanel"), nullptr);
    Frames(1);
    EXPECT_TRUE(AdsManager::Ready());
}

TEST_F(AdsManagerTest, TheTermsPanelHoldsTheStartUntilAccepted) {
    ServicesSettings settings = TestSettings();
    settings.bUseTermsAndATT = true;
    Build(settings);
    MakeCanvas();
    ads->InitMediation();
    Frames(3);
    EXPECT_FALSE(ads->bReady());
    EXPECT_FALSE(service->Started());
    auto* terms = ads->Terms.Get();
    ASSERT_NE(terms, nullptr);
    Veskar::TermsPanel* panel = terms->Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->gameObject().transform().Parent(), &scene->FindByName("Canvas")->transform());

    glm::vec2 accept;
    // The path must match the object names in the panel's hierarchy; a failed lookup leaves no
    // point to tap, so the test stops here.
    ASSERT_TRUE(engine::ui::ScriptedInput::Of(*scene).WidgetCenter("Canvas/TermsPanel/Box/Accept", accept));
    engine::ui::ScriptedInput::Of(*scene).Tap(accept);
    Frames(3);
    // The acceptance is stored under the key that lets a later start skip the panel.
    EXPECT_EQ(engine::DevicePrefs::GetInt("UserAcceptTerms"), 1);
    EXPECT_TRUE(service->HasUserConsent());
    EXPECT_TRUE(ads->bReady());
    Frames(1);
    EXPECT_TRUE(AdsManager::Ready());
    EXPECT_EQ(scene->Find("Canvas/TermsPanel"), nullptr);
    EXPECT_EQ(service->LoadRequests(), 1);
}

TEST_F(AdsManagerTest, WithoutACanvasTheTermsPanelCannotShow) {
    ServicesSettings settings = TestSettings();
    settings.bUseTermsAndATT = true;
    Build(settings);
    // Acceptance comes through the panel, so without one the start stays held.
    ads->InitMediation();
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Veskar: Unable to find proper canvas for Terms panel!"));
    EXPECT_FALSE(ads->bReady());
}

TEST(MediationCompKeywords, TierAndAppVersion) {
    using Veskar::MediationComp;
    // Each value is the lowest that still counts as upper: memory above 5000 and 2000 MB, at least
    // 8 processors and 1080 by 1920 pixels.
    engine::DeviceInfo strong{true, 5001, 2001, 8, 1080, 1920};
    EXPECT_EQ(MediationComp::TierKeyword(engine::DeviceInfo{}), "upper");
    EXPECT_EQ(MediationComp::TierKeyword(strong), "upper");
    // Every call copies the strong device and changes one field, so a single shortfall is shown to
    // be enough for lower.
    auto weaker = [&](auto change) {
        engine::DeviceInfo s = strong;
        change(s);
        return MediationComp::TierKeyword(s);
    };
    EXPECT_EQ(weaker([](auto& s) { s.systemMemoryMB = 5000; }), "lower");
    EXPECT_EQ(weaker([](auto& s) { s.graphicsMemoryMB = 2000; }), "lower");
    EXPECT_EQ(weaker([](auto& s) { s.processorCount = 7; }), "lower");
    EXPECT_EQ(weaker([](auto& s) { s.screenWidth = 1079; }), "lower");
    EXPECT_EQ(weaker([](auto& s) { s.screenHeight = 1919; }), "lower");
    EXPECT_EQ(MediationComp::AppVersionKeyword("1.2.3"), "123");
    EXPECT_EQ(MediationComp::AppVersionKeyword("10.0"), "100");
}

TEST_F(AdsManagerTest, KeywordsFollowTheDeviceAndDebugLogsThem) {
    engine::DeviceInfo::SetOverride(engine::DeviceInfo{false, 3000, 1000, 4, 720, 1280});
    engine::Application::SetMobilePlatformOverride(true);
    Build();
    mediation->bShowDebug = true;
    // The old tier value is replaced, not joined by a second one: together with app_version that
    // makes 2 keywords.
    mediation->SetKeyword("tier", "old");
    ads->InitMediation();
    EXPECT_EQ(service->Keywords().front(), "tier:lower");
    EXPECT_EQ(mediation->Keywords.size(), 2u);
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "Keyword recorded: tier:lower"));
    EXPECT_TRUE(service->Verbose());
}

TEST_F(AdsManagerTest, AnEmptyKeyOrIdSelectsTheLocalServiceWithMarkersOfItsOwn) {
    using Veskar::ServiceSelection;
    ServicesSettings settings = TestSettings();
    // One missing id is enough to replace the key and both ids by local markers, so given and
    // local values are not mixed.
    settings.Mediation.RewardedID = "";
    Build(settings);
    EXPECT_EQ(ads->CustomSettings.SDKKey, ServiceSelection::LocalSdkKey);
    EXPECT_EQ(ads->CustomSettings.RewardedID, ServiceSelection::LocalRewardedId);
    EXPECT_EQ(ads->CustomSettings.BannerID, ServiceSelection::LocalBannerId);
    ads->InitMediation();
    Frames(2);
    EXPECT_TRUE(AdsManager::Ready());
    EXPECT_EQ(AdsManager::ShowRewarded(nullptr, nullptr, "reward_revive"), EResultCode::OK);
    EXPECT_FALSE(Log::Contains(LogLevel::Error, "in Settings is Empty"));
    EXPECT_FALSE(Log::Contains(LogLevel::Error, "null SDK key"));

    Veskar::MediationSettings complete = TestSettings().Mediation;
    EXPECT_FALSE(ServiceSelection::SelectsLocalService(complete));
    EXPECT_EQ(ServiceSelection::ForService(complete).SDKKey, "test-sdk-key");
    complete.bUseBanners = false;
    complete.BannerID = "";
    EXPECT_FALSE(ServiceSelection::SelectsLocalService(complete));  // an unused kind needs no id
    complete.SDKKey = "";
    EXPECT_TRUE(ServiceSelection::SelectsLocalService(complete));
}
