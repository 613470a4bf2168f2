#pragma once
// The game's only door to the ad-mediation service: starts it, reports when it is ready, shows
// rewarded ads for a named placement and reports their outcome to the caller, shows and hides
// the banner, and raises a notification about each ad. Its service-side half is MediationComp
// on the same object.
#include <functional>
#include <optional>
#include <string>

#include "Veskar/AdInfo.h"
#include "Veskar/EAdType.h"
#include "Veskar/EResultCode.h"
#include "Veskar/MediationSettings.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/services/BannerPosition.h"
#include "engine/services/MediationAdRecord.h"
#include "engine/services/MediationErrorRecord.h"

namespace Veskar {

class MediationComp;
class TermsConsent;

class AdsManager : public engine::Component {
public:
    using EResultCode = Veskar::EResultCode;
    using EAdType = Veskar::EAdType;
    using RewardCallback = std::function<void(bool success)>;

    static inline const std::string version = "1.4.0";
    static constexpr double ConnectivityTimeoutSeconds = 3.0;
    static constexpr int FullScreenAdAlreadyShowing = -23;
    static constexpr int DontKeepActivitiesEnabled = -5602;

    bool bInitializeOnStart = true;
    MediationSettings CustomSettings;
    int CooldownBetweenInterstitials = 30;
    bool bUseTermsAndATT = false;
    bool bCanShowBanner = true;
    bool bIntersOn = true;
    bool bHasInternet = true;
    // The page the connectivity probe asks for; empty: no request, no connection.
    std::string ConnectivityProbeUrl;
    engine::Handle<TermsConsent> Terms;
    engine::Handle<MediationComp> Mediation;
    std::optional<AdInfo> CurrentAdInfo;
    double LastInterShown = 0.0;
    engine::Handle<engine::GameObject> AdsInstigatorObj;
    RewardCallback CallbackPending;

    engine::Event<> OnAdsManagerInitialized;
    engine::Event<> OnNewRewardedLoaded;
    engine::Event<const engine::MediationAdRecord&, const engine::MediationErrorRecord&, const AdInfo&> OnAdDisplayError;
    engine::Event<const AdInfo&> OnAdShown;
    engine::Event<const AdInfo&> OnAdAvailable;
    engine::Event<const AdInfo&> OnAdStarted;

    // Set once the wrapper has finished its own start.
    bool bReady() const { return _bReady; }

    static bool Exist();
    // The wrapper; when none exists one is made on a new object "AdsManager" (logged as an error).
    static AdsManager& Instance();
    // The wrapper has started and so has its service.
    static bool Ready();
    static EResultCode ShowRewarded(engine::GameObject* instigator, RewardCallback callback, const std::string& placement);
    static void ToggleBanner(bool show, engine::BannerPosition position);
    static void RestartInterstitialCooldown();

    void InitMediation();

    // Forgets the registered instance (tests start from a clean slate).
    static void ResetForTests() { _instance.Reset(); }

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void InternalInit();
    void InnerShow(EAdType type, const std::string& placement);
    void StartConnectivityProbe();
    engine::Routine ConnectivityProbe();
    void RestartCooldown();

    void HandleFinish(bool success);
    void HandleAdLoaded(bool rewarded);
    void HandleInterDismissed();
    void HandleError(const engine::MediationAdRecord& ad, const engine::MediationErrorRecord& error, EAdType type);
    void HandleBannerRevenue(const std::string& unit, const engine::MediationAdRecord& ad);
    void HandleBannerLoaded(const std::string& unit, const engine::MediationAdRecord& ad,
                            const std::optional<engine::MediationErrorRecord>& error);
    void Unsubscribe();

    static inline engine::Handle<AdsManager> _instance;

    bool _bReady = false;
    bool _startAsked = false;
    bool _probeRunning = false;
    std::vector<std::function<void()>> _unsubscribe;
};

}  // namespace Veskar
