/*
 * Keeps one registered analytics facade per game and passes events from static callers to its
 * metrics component. Awake registers the instance, Start optionally listens to the ad wrapper, and
 * Init looks up and starts the metrics and attribution components. CustomEvent depends on the
 * component handle that Init fills, so Init should run before events are sent. Ad callbacks are
 * turned into events through the same CustomEvent path, and their subscriptions are undone on
 * destruction.
 */
#include "CorvaltAnalytics/AnalyticsManager.h"

#include <stdexcept>

#include "CorvaltAnalytics/AttributionComp.h"
#include "CorvaltAnalytics/MetricsComp.h"
#include "Veskar/AdsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace CorvaltAnalytics {

using engine::Log;

bool AnalyticsManager::Exist() { return bool(_instance); }

// Creates the facade on demand, with an error logged because one was expected to exist. It returns
// a reference and so cannot report absence; without a scene it throws instead. Callers that must
// not create one ask Exist first.
AnalyticsManager& AnalyticsManager::Instance() {
    if (AnalyticsManager* analytics = _instance.Get()) return *analytics;
    Log::Error("AnalyticsManager wasn't created yet!");
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) throw std::logic_error("AnalyticsManager.Instance: there is no scene to create the facade in.");
    AnalyticsManager* analytics = scene->CreateGameObject("AnalyticsManager")->AddComponent<AnalyticsManager>();
    // Awake registers the same object, so this assignment holds whether or not it has already run.
    _instance = analytics;
    return *analytics;
}

// A duplicate destroys its whole game object, not just this component, and the first facade stays
// registered.
void AnalyticsManager::Awake() {
    AnalyticsManager* registered = _instance.Get();
    if (registered && registered != this) {
        GetScene().Destroy(&gameObject());
        Log::Error("Already have Analytics on scene!");
        return;
    }
    _instance = this;
}

void AnalyticsManager::Start() {
    // The check keeps a rejected duplicate from subscribing, which would report ad events twice.
    if (_instance.Get() == this && bSubscribeOnStart) SubscribeToAds();
}

void AnalyticsManager::OnDestroy() {
    UnsubscribeFromAds();
    // Only the registered facade clears the handle; a duplicate being destroyed must leave the
    // first one reachable.
    if (_instance.Get() == this) _instance.Reset();
}

// The two services are independent: a missing component is logged and the other one still starts.
void AnalyticsManager::Init() {
    if (bInitialized) {
        Log::Error("[Corvalt] Analytics is trying to initialize for the second time. Check if there is a logic error!");
        return;
    }
    MetricsComp = GetComponent<CorvaltAnalytics::MetricsComp>();
    if (CorvaltAnalytics::MetricsComp* metrics = MetricsComp.Get()) {
        metrics->StartService();
        Log::Info("[Corvalt] Product analytics is initialized.");
    } else {
        Log::Error("[Corvalt] Product analytics is not initialized: there is no MetricsComp.");
    }
    AttributionComp = GetComponent<CorvaltAnalytics::AttributionComp>();
    if (CorvaltAnalytics::AttributionComp* attribution = AttributionComp.Get()) {
        attribution->StartService();
        Log::Info("[Corvalt] Attribution is initialized.");
    } else {
        Log::Error("[Corvalt] Attribution is not initialized: there is no AttributionComp.");
    }
    // Set even when a component was missing, so a later call is refused and does not look for it
    // again.
    bInitialized = true;
}

// An event that finds no facade or no metrics component is logged and dropped, not queued for
// later.
void AnalyticsManager::CustomEvent(const std::string& name, const AnalyticsParameters& parameters, bool bSendEventsBuffer) {
    AnalyticsManager* analytics = _instance.Get();
    if (!analytics) {
        Log::Error("[Corvalt] Analytics Manager doesn't exist!");
        return;
    }
    CorvaltAnalytics::MetricsComp* metrics = analytics->MetricsComp.Get();
    if (!metrics) {
        Log::Error("[Corvalt] There is no MetricsComp; the event \"{0}\" is dropped.", name);
        return;
    }
    metrics->SendEvent(name, parameters, bSendEventsBuffer);
}

const char* AnalyticsManager::AdTypeName(Veskar::EAdType type) {
    switch (type) {
        case Veskar::EAdType::REWARDED: return "rewarded";
        case Veskar::EAdType::BANNER: return "banner";
        case Veskar::EAdType::INTER: return "interstitial";
    }
    return "unknown";
}

void AnalyticsManager::SubscribeToAds() {
    if (!Veskar::AdsManager::Exist()) {
        Log::Warning("AnalyticsManager.Start: there is no ad wrapper to listen to; ad events are not reported.");
        return;
    }
    Veskar::AdsManager& ads = Veskar::AdsManager::Instance();
    // The undo functions hold a handle instead of a reference, so if the wrapper is destroyed
    // first, Get gives null and they do nothing.
    engine::Handle<Veskar::AdsManager> wrapper(&ads);
    // Pairs the event's member pointer with its listener token. The parameter is generic because
    // the display-error event passes other arguments than the rest and so has another type.
    auto keep = [this, wrapper](auto member, engine::EventToken token) {
        _unsubscribe.push_back([wrapper, member, token] {
            if (Veskar::AdsManager* a = wrapper.Get()) (a->*member).RemoveListener(token);
        });
    };
    keep(&Veskar::AdsManager::OnAdAvailable, ads.OnAdAvailable.AddListener(this, &AnalyticsManager::HandleAdAvailable));
    keep(&Veskar::AdsManager::OnAdShown, ads.OnAdShown.AddListener(this, &AnalyticsManager::HandleAdShown));
    keep(&Veskar::AdsManager::OnAdDisplayError, ads.OnAdDisplayError.AddListener(this, &AnalyticsManager::HandleAdDisplayError));
    keep(&Veskar::AdsManager::OnAdStarted, ads.OnAdStarted.AddListener(this, &AnalyticsManager::HandleAdStarted));
}

void AnalyticsManager::UnsubscribeFromAds() {
    for (auto& undo : _unsubscribe) undo();
    // Dropping the used undo functions keeps a second call from removing the same tokens again.
    _unsubscribe.clear();
}

// Shared by the three handlers that differ only in event name. The connection goes out as 1 or 0,
// and no flush is requested.
void AnalyticsManager::SendAdEvent(const char* name, const Veskar::AdInfo& info) {
    CustomEvent(name,
                AnalyticsParameters{{"ad_type", std::string(AdTypeName(info.AdType))},
                                    {"placement", info.Placement},
                                    {"connection", int32_t(info.HasInternet ? 1 : 0)},
                                    {"result", info.Availability}},
                false);
}

void AnalyticsManager::HandleAdAvailable(const Veskar::AdInfo& info) { SendAdEvent("video_ads_available", info); }
void AnalyticsManager::HandleAdStarted(const Veskar::AdInfo& info) { SendAdEvent("video_ads_started", info); }
void AnalyticsManager::HandleAdShown(const Veskar::AdInfo& info) { SendAdEvent("video_ads_watch", info); }

// Reports the placement and the error details but no ad type; the first record is not used.
void AnalyticsManager::HandleAdDisplayError(const engine::MediationAdRecord&, const engine::MediationErrorRecord& error,
                                            const Veskar::AdInfo& info) {
    CustomEvent("ad_display_error",
                AnalyticsParameters{{"placement", info.Placement},
                                    {"error_code", int32_t(error.Code)},
                                    {"error_message", error.Message},
                                    {"network", error.Network},
                                    {"ad_load_failure_info", error.AdLoadFailureInfo}},
                false);
}

}  // namespace CorvaltAnalytics
