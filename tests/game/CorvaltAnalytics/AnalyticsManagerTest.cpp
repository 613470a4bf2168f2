/*
 * Checks that game and advertising events reach a local analytics service with the right names,
 * parameters, value types and flush flags. The fixture builds the analytics facade and the ad
 * wrapper; events go through static calls to the facade, and the tests read what the service
 * recorded or what was logged. Order matters: an event sent before the facade exists, or before it
 * is initialized, is dropped with an error. The ad wrapper's notifications take the same path once
 * the facade has subscribed to them.
 */
#include <gtest/gtest.h>

#include "CorvaltAnalytics/AnalyticsEvents.h"
#include "CorvaltAnalytics/AttributionComp.h"
#include "engine/services/LocalAttributionService.h"
#include "support/AdsFixture.h"

using CorvaltAnalytics::AnalyticsEvents;
using CorvaltAnalytics::AnalyticsManager;
using engine::LocalAdMediationService;
using engine::Log;
using engine::LogLevel;
using Record = engine::LocalProductAnalyticsService::Record;

namespace {
class AnalyticsManagerTest : public AdsFixture {};

// "key:type=value" for each parameter, in order.
std::vector<std::string> Shape(const Record& r) {
    // Keeps the order of the parameters, so comparing two shapes also checks the order of the
    // keys. A value that is not an int32_t is labelled text.
    std::vector<std::string> out;
    for (auto& [k, v] : r.parameters)
        out.push_back(k + ":" + (std::holds_alternative<int32_t>(v) ? "int" : "text") + "=" + engine::ToText(v));
    return out;
}
}  // namespace

TEST_F(AnalyticsManagerTest, AnEventBeforeTheFacadeExistsIsDroppedWithAnError) {
    AnalyticsManager::CustomEvent("level_start", {}, true);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "[Corvalt] Analytics Manager doesn't exist!"));
    // Asking whether the facade exists must not create one, unlike Instance(), which does.
    EXPECT_FALSE(AnalyticsManager::Exist());
    Build();
    // The dropped event is not held back and delivered once the facade is there.
    EXPECT_TRUE(metrics->Records().empty());
}

TEST_F(AnalyticsManagerTest, InitStartsBothServicesOnceAndASecondInitOnlyLogs) {
    Build();
    // The facade is built but not initialized, so this event is dropped as well and accounts for
    // the single error counted below.
    AnalyticsManager::CustomEvent("early", {}, false);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "the event \"early\" is dropped"));
    auto attribution = std::make_shared<engine::LocalAttributionService>();
    // The service is put in place before Init, because Init is what starts it.
    analytics->gameObject().GetComponent<CorvaltAnalytics::AttributionComp>()->SetService(attribution);
    analytics->Init();
    EXPECT_TRUE(analytics->bInitialized);
    EXPECT_TRUE(metrics->Started());
    EXPECT_TRUE(attribution->Started());
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);

    analytics->Init();
    EXPECT_TRUE(Log::Contains(LogLevel::Error,
                              "[Corvalt] Analytics is trying to initialize for the second time. Check if there is a logic error!"));
    EXPECT_EQ(Log::Count(LogLevel::Error), 2);
    AnalyticsManager::CustomEvent("rate_us", {{"rate_result", int32_t(5)}}, false);
    // One record shows two things: the early event was not replayed, and the second Init did not
    // make events arrive twice.
    EXPECT_EQ(metrics->Records().size(), 1u);
}

TEST_F(AnalyticsManagerTest, WithoutItsComponentsInitLogsAndEventsAreDropped) {
    // With no facade in the scene, Instance() logs an error and creates one on an object of its
    // own, without the two service components.
    AnalyticsManager& bare = AnalyticsManager::Instance();
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "AnalyticsManager wasn't created yet!"));
    EXPECT_EQ(bare.gameObject().Name(), "AnalyticsManager");
    bare.Init();
    // The flag is set even when both components are absent, so it does not prove that events can
    // be sent; the next event is still dropped.
    EXPECT_TRUE(bare.bInitialized);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "there is no MetricsComp"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "there is no AttributionComp"));
    AnalyticsManager::CustomEvent("tutorial", {}, true);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "the event \"tutorial\" is dropped"));
}

TEST_F(AnalyticsManagerTest, ASecondFacadeDestroysItself) {
    Build();
    engine::GameObject* other = scene->CreateGameObject("Other");
    // The duplicate removes itself while it is being added. Its whole object goes with it, and no
    // frame is needed.
    other->AddComponent<AnalyticsManager>();
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Already have Analytics on scene!"));
    EXPECT_TRUE(other->IsDestroyed());
    EXPECT_EQ(&AnalyticsManager::Instance(), analytics);
}

// One row of the event table. The call is stored as a function because the row is created before
// any test has built a facade. The name tells rows apart when several send the same event, as the
// three hard_spend rows do.
struct TableCase {
    const char* name;
    std::function<void()> send;
    const char* event;
    std::vector<std::string> shape;
    bool flush;
};
// The test framework finds this overload by the argument's type, so it must stay in the same
// namespace as the struct. Failures then print the row's name.
void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

class EventTable : public AnalyticsManagerTest, public ::testing::WithParamInterface<TableCase> {};

TEST_P(EventTable, KeysInOrderWithTheirValueTypesAndTheFlushFlag) {
    BuildAndStart();
    GetParam().send();
    AnalyticsManager::CustomEvent("after", {}, false);  // settles the previous event's flush flag
    // Filtering by name leaves out the extra event sent just above, so one match is expected.
    auto events = Events(GetParam().event);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(Shape(events[0]), GetParam().shape);
    EXPECT_EQ(events[0].flush, GetParam().flush);
    // The flag also has to agree with the lookup by event name, so the two cannot drift apart
    // unnoticed.
    EXPECT_EQ(AnalyticsEvents::Flushes(GetParam().event), GetParam().flush);
}

// Levels and prices travel as text, so 12 is sent as "12"; rate_result alone is an integer. The
// time 83.21 is sent as "83.2". The level and tutorial events are flushed, the others are not. The
// final function turns each row's name into part of the test name, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Events, EventTable,
    ::testing::Values(
        TableCase{"LevelStart", [] { AnalyticsEvents::SendLevelStart("AREA 1-2", AnalyticsEvents::LevelTypeBoss); }, "level_start",
                  {"level_name:text=AREA 1-2", "level_type:text=boss"}, true},
        TableCase{"LevelFinish",
                  [] { AnalyticsEvents::SendLevelFinish("AREA 2-1", "normal", AnalyticsEvents::ResultLoseTimerOut, 83.21); },
                  "level_finish",
                  {"level_name:text=AREA 2-1", "level_type:text=normal", "result:text=lose_timer_out", "time:text=83.2"},
                  true},
        TableCase{"ChestLevel", [] { AnalyticsEvents::SendChestLevel(12); }, "chest_lvl", {"level:text=12"}, false},
        TableCase{"DropChanceLevel", [] { AnalyticsEvents::SendDropChanceLevel(3); }, "chest_dropChance_lvl", {"level:text=3"}, false},
        TableCase{"HardSpendRevive", [] { AnalyticsEvents::SendHardSpend(AnalyticsEvents::ReviveOffer); }, "hard_spend",
                  {"inapp_id:text=gorrath.action.reward_revive", "currency:text=diamonds", "price:text=50",
                   "inapp_type:text=revive_for_diamonds"},
                  false},
        TableCase{"HardSpendExtendTimer", [] { AnalyticsEvents::SendHardSpend(AnalyticsEvents::ExtendTimerOffer); }, "hard_spend",
                  {"inapp_id:text=gorrath.action.reward_extend_timer", "currency:text=diamonds", "price:text=50",
                   "inapp_type:text=extend_timer_for_diamonds"},
                  false},
        TableCase{"HardSpendMedkit", [] { AnalyticsEvents::SendHardSpend(AnalyticsEvents::MedkitOffer); }, "hard_spend",
                  {"inapp_id:text=gorrath.action.reward_medkit", "currency:text=diamonds", "price:text=40",
                   "inapp_type:text=medkit_for_diamonds"},
                  false},
        TableCase{"PaymentSucceed", [] { AnalyticsEvents::SendPaymentSucceed("shop.exchange_1", 120); }, "payment_succeed",
                  {"inapp_id:text=shop.exchange_1", "currency:text=diamonds", "price:text=120",
                   "inapp_type:text=shop_money_for_diamonds"},
                  false},
        TableCase{"Tutorial", [] { AnalyticsEvents::SendTutorial("ChestTraining"); }, "tutorial", {"step_name:text=ChestTraining"}, true},
        TableCase{"RateUs", [] { AnalyticsEvents::SendRateUs(AnalyticsEvents::RateUsNegative); }, "rate_us", {"rate_result:int=1"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnalyticsEventsTime, OneDecimalWithAPointWhateverTheLocale) {
    EXPECT_EQ(AnalyticsEvents::FormatSeconds(83.21), "83.2");
    EXPECT_EQ(AnalyticsEvents::FormatSeconds(0.0), "0.0");
    // Rounds to the nearest tenth and carries over: 59.96 becomes 60.0, not 59.9.
    EXPECT_EQ(AnalyticsEvents::FormatSeconds(59.96), "60.0");
    EXPECT_EQ(AnalyticsEvents::FormatSeconds(-1.0), "0.0");
    // Negative and undefined times both become zero, so no minus sign or "nan" is ever sent.
    EXPECT_EQ(AnalyticsEvents::FormatSeconds(std::nan("")), "0.0");
    // A device whose culture writes a decimal comma still sends a point.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
        try {
            // A locale the machine lacks throws while it is being constructed, before the global
            // one is replaced, so the catch has nothing to restore.
            std::locale previous = std::locale::global(std::locale(name));
            std::string text = AnalyticsEvents::FormatSeconds(83.21);
            // The old locale returns before the check, so neither the failure output nor later
            // tests run under the foreign one.
            std::locale::global(previous);
            EXPECT_EQ(text, "83.2") << name;
        } catch (const std::runtime_error&) {
            // not installed on this machine
        }
    }
}

TEST_F(AnalyticsManagerTest, TheWrappersNotificationsBecomeUnflushedAdEvents) {
    BuildAndStart();
    engine::NetworkReachability::SetOverride(false);  // the ad events read the ad's own flag instead
    // Scripts one show that fails to display with code -23; that code must come through unchanged
    // in the error event.
    service->GetScript().shows = {LocalAdMediationService::RewardedShow{LocalAdMediationService::RewardedShow::Kind::DisplayFailed, -23}};
    // The request is accepted although the display will fail: the failure arrives during the
    // following frames.
    EXPECT_EQ(Veskar::AdsManager::ShowRewarded(&ads->gameObject(), [](bool) {}, "reward_medkit"), Veskar::EResultCode::OK);
    Frames(3);
    auto events = Events();
    // One failed show gives four events in a fixed order: available, started, display error, and a
    // closing watch event whose result is "canceled".
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].name, "video_ads_available");
    EXPECT_EQ(Shape(events[0]), (std::vector<std::string>{"ad_type:text=rewarded", "placement:text=reward_medkit",
                                                          "connection:int=1", "result:text=available"}));
    EXPECT_EQ(events[1].name, "video_ads_started");
    EXPECT_EQ(events[2].name, "ad_display_error");
    EXPECT_EQ(Shape(events[2]), (std::vector<std::string>{"placement:text=reward_medkit", "error_code:int=-23",
                                                          "error_message:text=A full-screen ad is already showing.",
                                                          "network:text=Local", "ad_load_failure_info:text="}));
    EXPECT_EQ(events[3].name, "video_ads_watch");
    EXPECT_EQ(Text(events[3], "result"), "canceled");
    for (auto& e : events) EXPECT_FALSE(e.flush) << e.name;

    service->ReportBannerRevenue(BannerUnit);
    Frames(1);
    // A banner's revenue report also becomes a watch event, with "banner" as both type and
    // placement.
    auto banner = Events().back();
    EXPECT_EQ(banner.name, "video_ads_watch");
    EXPECT_EQ(Text(banner, "ad_type"), "banner");
    EXPECT_EQ(Text(banner, "placement"), "banner");
}

TEST_F(AnalyticsManagerTest, WithoutTheSubscriptionSwitchNoAdEventIsSent) {
    ServicesSettings settings = TestSettings();
    // The switch has to be off before the facade starts, since starting is when it subscribes.
    settings.bSubscribeOnStart = false;
    BuildAndStart(settings);
    EXPECT_EQ(ads->OnAdAvailable.ListenerCount(), 0u);
    // The show is accepted without an owner or a callback; what is absent is the reporting.
    EXPECT_EQ(Veskar::AdsManager::ShowRewarded(nullptr, nullptr, "reward_medkit"), Veskar::EResultCode::OK);
    Frames(3);
    EXPECT_TRUE(Events().empty());
}

TEST_F(AnalyticsManagerTest, DestroyingTheFacadeUnsubscribesFromTheWrapper) {
    BuildAndStart();
    EXPECT_EQ(ads->OnAdShown.ListenerCount(), 1u);
    // Destroying the object drops the listeners at once, with no frame in between. A listener left
    // behind would keep the wrapper calling a facade that is gone.
    scene->Destroy(&analytics->gameObject());
    EXPECT_EQ(ads->OnAdShown.ListenerCount(), 0u);
    EXPECT_EQ(ads->OnAdStarted.ListenerCount(), 0u);
    EXPECT_FALSE(AnalyticsManager::Exist());
}

TEST_F(AnalyticsManagerTest, TheOnDeviceEchoLogsTheEventAndEachParameter) {
    ServicesSettings settings = TestSettings();
    settings.bLogEventsOnDevice = true;
    settings.bSubscribeOnStart = false;
    BuildAndStart(settings);
    AnalyticsEvents::SendLevelStart("AREA 1-1", "normal");
    // The echo is a single log entry: the event name first, then one line for each parameter in
    // sending order.
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "Event: level_start and params: \nlevel_name: AREA 1-1\nlevel_type: normal"));
}

TEST_F(AnalyticsManagerTest, AutomaticStartComesWithTheAdServiceAndTheLoadersStartThenOnlyLogs) {
    ServicesSettings settings = TestSettings();
    settings.bUseAutoInit = true;
    Build(settings);
    ads->InitMediation();
    // The ad service finishes starting on a later frame, so analytics is not yet initialized right
    // after the call.
    EXPECT_FALSE(analytics->bInitialized);
    Frames(1);
    EXPECT_TRUE(analytics->bInitialized);
    // A loader that calls Init itself does no harm after the automatic start: the call ends in a
    // logged error.
    analytics->Init();
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "[Corvalt] Analytics is trying to initialize for the second time."));
}

TEST_F(AnalyticsManagerTest, TheAdServiceComplainsWhenThereIsNoFacade) {
    Build();
    scene->Destroy(&analytics->gameObject());
    ads->InitMediation();
    Frames(1);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "[Corvalt] Error in initializing Analytics! It doesn't exist on Scene!"));
    // A missing facade is reported but does not hold up the ad service, which still becomes ready.
    EXPECT_TRUE(Veskar::AdsManager::Ready());
}
