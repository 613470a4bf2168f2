#pragma once
// The game's one door to its two analytics services: a product-analytics service that receives
// the game's named events, and an attribution service that is only started. Game code sends
// every event through CustomEvent.
#include <string>
#include <vector>

#include "Veskar/AdInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/services/AnalyticsParameter.h"
#include "engine/services/MediationAdRecord.h"
#include "engine/services/MediationErrorRecord.h"

namespace CorvaltAnalytics {

using AnalyticsValue = engine::AnalyticsValue;
using AnalyticsParameters = engine::AnalyticsParameters;

class MetricsComp;
class AttributionComp;

class AnalyticsManager : public engine::Component {
public:
    static inline const std::string VERSION = "2.3.1";

    bool bUseAutoInit = false;
    bool bSubscribeOnStart = true;
    engine::Handle<CorvaltAnalytics::MetricsComp> MetricsComp;
    engine::Handle<CorvaltAnalytics::AttributionComp> AttributionComp;
    bool bInitialized = false;

    static bool Exist();
    // The facade; when none exists one is made on a new object "AnalyticsManager" (logged as an error).
    static AnalyticsManager& Instance();
    // Starts both services, once.
    void Init();
    // Sends one event; with bSendEventsBuffer the service then sends what it holds at once.
    static void CustomEvent(const std::string& name, const AnalyticsParameters& parameters, bool bSendEventsBuffer);

    // The ad wrapper's ad type as the ad events name it: "rewarded", "banner", "interstitial".
    static const char* AdTypeName(Veskar::EAdType type);

    // Forgets the registered instance (tests start from a clean slate).
    static void ResetForTests() { _instance.Reset(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SubscribeToAds();
    void UnsubscribeFromAds();
    void HandleAdAvailable(const Veskar::AdInfo& info);
    void HandleAdStarted(const Veskar::AdInfo& info);
    void HandleAdShown(const Veskar::AdInfo& info);
    void HandleAdDisplayError(const engine::MediationAdRecord& ad, const engine::MediationErrorRecord& error,
                              const Veskar::AdInfo& info);
    static void SendAdEvent(const char* name, const Veskar::AdInfo& info);

    static inline engine::Handle<AnalyticsManager> _instance;
    std::vector<std::function<void()>> _unsubscribe;
};

}  // namespace CorvaltAnalytics
