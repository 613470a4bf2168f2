/*
 * Runs rewarded and banner ads through one mediation service and turns its callbacks into events.
 * Init stores the settings, settles on a service and starts it; the start callback subscribes the
 * handlers, creates the banner and requests the first rewarded ad. From then on rewarded ads go
 * round a loop of load, show, end and load again, with a timed retry after a failed load.
 * _showInFlight and _rewardSeen carry the state of one show between callbacks. A service of the
 * caller's own has to be set before Init, which makes one when it finds none.
 */
#include "Veskar/MediationComp.h"

#include <algorithm>

#include "CorvaltAnalytics/AnalyticsManager.h"
#include "Veskar/ServiceSelection.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/services/LocalAdMediationService.h"

namespace Veskar {

using engine::Log;
using engine::MediationAdRecord;
using engine::MediationErrorRecord;

namespace {
engine::DeviceInfo CurrentDevice() {
    engine::DeviceInfo info = engine::DeviceInfo::Current();
    // The platform check can turn the handheld flag on but not off, so a mobile platform counts as
    // handheld whatever the device info reports.
    info.isHandheld = info.isHandheld || engine::Application::IsMobilePlatform();
    return info;
}

// No ad network is linked into this build: the local service serves every configuration.
std::shared_ptr<engine::IAdMediationService> MakeService(engine::Scene& scene, const MediationSettings& settings) {
    // Settings that ServiceSelection::ForService marked have chosen the local service already, so
    // the notice is kept for the others.
    if (!ServiceSelection::IsLocalMarked(settings))
        Log::Info("[Corvalt] This build links no ad network; the local ad service stands in.");
    return std::make_shared<engine::LocalAdMediationService>(scene, engine::LocalAdMediationService::UseTestScreenByDefault());
}
}  // namespace

void MediationComp::SetService(std::shared_ptr<engine::IAdMediationService> service) {
    // The first service stays for good, whether it was given here or made by Init, because the
    // subscriptions and the started state belong to that instance.
    if (_service) {
        Log::Error("MediationComp.SetService: a service is already in use; the new one is ignored.");
        return;
    }
    _service = std::move(service);
}

std::string MediationComp::TierKeyword(const engine::DeviceInfo& s) {
    if (!s.isHandheld) return "upper";
    // One weak value is enough for "lower". A 1080 by 1920 handheld with 8 processors, 6000 MB of
    // memory and exactly 2000 MB of graphics memory gets "lower", because the graphics limit
    // itself does not pass.
    bool strong = s.systemMemoryMB >= 5001 && s.graphicsMemoryMB > 2000 && s.processorCount >= 8 && s.screenWidth >= 1080 &&
                  s.screenHeight >= 1920;
    return strong ? "upper" : "lower";
}

std::string MediationComp::AppVersionKeyword(const std::string& version) {
    std::string out = version;
    // std::remove moves the kept characters forward and returns their new end; erase then cuts off
    // the leftover tail.
    out.erase(std::remove(out.begin(), out.end(), '.'), out.end());
    return out;
}

void MediationComp::SetKeyword(const std::string& key, const std::string& value) {
    for (auto& [k, v] : Keywords) {
        if (k == key) {
            v = value;
            return;
        }
    }
    Keywords.emplace_back(key, value);
}

void MediationComp::SetUserConsent(bool consent) {
    _consent = consent;
    if (_service) _service->SetHasUserConsent(consent);
}

void MediationComp::Debug(const char* text) const {
    if (bShowDebug) Log::Info("[Corvalt] {0}", text);
}

void MediationComp::Init(const MediationSettings& settings) {
    if (_initCalled) {
        Log::Warning("MediationComp.Init: the service was already started; the second start is ignored.");
        return;
    }
    _settings = settings;
    BannerID = settings.BannerID;
    InterstitialID = settings.InterstitialID;
    RewardedID = settings.RewardedID;
    // This return comes before _initCalled is set, so a later Init with a key can still start the
    // service.
    if (settings.SDKKey.empty()) {
        Log::Error("[Corvalt] Cant init SDK with a null SDK key!");
        return;
    }
    _initCalled = true;
    if (!_service) _service = MakeService(GetScene(), settings);
    // Consent given before the service existed is handed over here, ahead of Initialize; a false
    // value is not sent.
    if (_consent) _service->SetHasUserConsent(true);

    // The start callback may arrive after this component is deleted. The weak pointer expires
    // together with _alive, so the callback can test it without touching a member of the dead
    // object.
    std::weak_ptr<int> alive = _alive;
    _service->SetSdkKey(settings.SDKKey);
    _service->Initialize([this, alive] {
        if (!alive.expired()) OnServiceStarted();
    });
    _service->SetVerboseLogging(bShowDebug);

    SetKeyword("tier", TierKeyword(CurrentDevice()));
    SetKeyword("app_version", AppVersionKeyword(engine::Application::Version()));
    // Keywords are passed as "key:value" texts: version 1.2.3 becomes "app_version:123". Those
    // recorded through SetKeyword before Init go along in the same list.
    std::vector<std::string> texts;
    for (const auto& [key, value] : Keywords) {
        texts.push_back(key + ":" + value);
        if (bShowDebug) Log::Info("Keyword recorded: {0}", texts.back());
    }
    _service->SetTargetingKeywords(texts);
}

void MediationComp::OnServiceStarted() {
    if (!_service) return;
    if (_settings.bShowMediationDebugger) _service->ShowMediationDebugger();
    auto& s = *_service;
    // Stores an undo step for a subscription. The step holds a shared pointer to the service,
    // which keeps the referenced event alive until the step has run.
    auto keep = [this](auto& event, engine::EventToken token) {
        _unsubscribe.push_back([svc = _service, &event, token] { event.RemoveListener(token); });
    };
    if (_settings.bUseBanners) {
        if (BannerID.empty()) Log::Error("[Corvalt] Banner ID in Settings is Empty!");
        // The listeners go on before CreateBanner, so a result reported during that call is not
        // missed. The rewarded block below keeps the same order.
        keep(s.OnBannerLoaded, s.OnBannerLoaded.AddListener(this, &MediationComp::HandleBannerLoaded));
        keep(s.OnBannerLoadFailed, s.OnBannerLoadFailed.AddListener(this, &MediationComp::HandleBannerLoadFailed));
        keep(s.OnBannerRevenuePaid, s.OnBannerRevenuePaid.AddListener(this, &MediationComp::HandleBannerRevenue));
        s.CreateBanner(BannerID, engine::BannerPosition::BottomCenter, _settings.BannerBackground);
    }
    if (_settings.bUseRewardeds) {
        keep(s.OnRewardedAdLoaded, s.OnRewardedAdLoaded.AddListener(this, &MediationComp::HandleRewardedLoaded));
        keep(s.OnRewardedAdLoadFailed, s.OnRewardedAdLoadFailed.AddListener(this, &MediationComp::HandleRewardedLoadFailed));
        keep(s.OnRewardedAdDisplayed, s.OnRewardedAdDisplayed.AddListener(this, &MediationComp::HandleRewardedDisplayed));
        keep(s.OnRewardedAdReceivedReward, s.OnRewardedAdReceivedReward.AddListener(this, &MediationComp::HandleRewardReceived));
        keep(s.OnRewardedAdHidden, s.OnRewardedAdHidden.AddListener(this, &MediationComp::HandleRewardedHidden));
        keep(s.OnRewardedAdDisplayFailed, s.OnRewardedAdDisplayFailed.AddListener(this, &MediationComp::HandleRewardedDisplayFailed));
        LoadRewarded();
    }
    Log::Info("[Corvalt] Ad mediation service is initialized.");
    // A missing analytics manager is logged but does not hold back the ads.
    if (CorvaltAnalytics::AnalyticsManager::Exist()) {
        CorvaltAnalytics::AnalyticsManager& analytics = CorvaltAnalytics::AnalyticsManager::Instance();
        if (analytics.bUseAutoInit) analytics.Init();
    } else {
        Log::Error("[Corvalt] Error in initializing Analytics! It doesn't exist on Scene!");
    }
    // Set last: until this point IsReady answers false and ShowBanner does nothing, even if an ad
    // has already loaded during the steps above.
    bInitialized = true;
}

void MediationComp::LoadRewarded() {
    // Retries and finished ads come through here again, so the flag limits the empty-id error to
    // the first load.
    if (_firstRewardedLoad && RewardedID.empty()) Log::Error("[Corvalt] Rewarded ID in Settings is Empty!");
    _firstRewardedLoad = false;
    _service->LoadRewardedAd(RewardedID);
}

engine::Routine MediationComp::RetryLoad() {
    // Real seconds: a paused game must not stop ads from loading.
    co_await engine::WaitForSecondsRealtime(RewardedLoadRetrySeconds);
    if (_service) LoadRewarded();
}

bool MediationComp::IsReady(bool rewarded) const {
    if (!bInitialized || !_service) return false;
    if (rewarded) return _settings.bUseRewardeds && _service->IsRewardedAdReady(RewardedID);
    return false;  // the game loads no interstitials
}

void MediationComp::ShowRewarded(const std::string& placement) {
    // A request without a ready ad ends here and raises no event, so a caller that waits for
    // OnFinish must check IsReady first.
    if (!IsReady(true)) return;
    // Both flags are set before the service call, so that callbacks raised inside it already see a
    // show in progress.
    _showInFlight = true;
    _rewardSeen = false;
    _service->ShowRewardedAd(RewardedID, placement);
}

// Ends the show for the listeners without telling the service. With _showInFlight down, a late
// reward is ignored, and a late hide raises no second OnFinish but still loads the next ad.
void MediationComp::CancelRewardedAd() {
    _showInFlight = false;
    _rewardSeen = false;
    ShowedInfo.reset();
    OnFinish.Invoke(false);
}

void MediationComp::ShowBanner(bool show, engine::BannerPosition position) {
    if (!bInitialized || !_service || !_settings.bUseBanners) return;
    if (show) {
        _service->SetBannerPosition(BannerID, position);
        _service->ShowBanner(BannerID);
    } else {
        _service->HideBanner(BannerID);
    }
}

void MediationComp::HandleRewardedLoaded(const std::string&, const MediationAdRecord& ad) {
    Debug("Rewarded ad loaded.");
    OnAdLoaded.Invoke(true);
    ShowedInfo = ad;
}

void MediationComp::HandleRewardedLoadFailed(const std::string&, const MediationErrorRecord& error) {
    if (bShowDebug) Log::Info("[Corvalt] Rewarded ad failed to load, code {0}; trying again in {1} s.", error.Code, RewardedLoadRetrySeconds);
    // A retry that fails comes back here and starts another wait of 3 seconds, so loading goes on
    // without a limit on attempts.
    StartRoutine(RetryLoad());
}

void MediationComp::HandleRewardedDisplayed(const std::string&, const MediationAdRecord& ad) {
    Debug("Rewarded ad displayed.");
    ShowedInfo = ad;
}

// The service may report the reward before or after the ad is hidden: the reward is only noted
// here, and the ad's one finish is raised when it is hidden.
void MediationComp::HandleRewardReceived(const std::string&, const MediationAdRecord&) {
    Debug("Rewarded ad earned its reward.");
    if (_showInFlight) _rewardSeen = true;
    else Log::Warning("MediationComp.HandleRewardReceived: a reward came after its ad had ended; it is ignored.");
}

void MediationComp::HandleRewardedHidden(const std::string&, const MediationAdRecord&) {
    Debug("Rewarded ad hidden.");
    // The outcome is copied and the state cleared before OnFinish, so a listener that starts
    // another show does not have its flags wiped here. After a cancel wasShowing is false and the
    // event is skipped.
    bool wasShowing = _showInFlight;
    bool rewarded = _rewardSeen;
    _showInFlight = false;
    _rewardSeen = false;
    ShowedInfo.reset();
    if (wasShowing) OnFinish.Invoke(rewarded);
    if (_service) LoadRewarded();
}

void MediationComp::HandleRewardedDisplayFailed(const std::string&, const MediationErrorRecord& error, const MediationAdRecord& ad) {
    if (bShowDebug) Log::Info("[Corvalt] Rewarded ad failed to display, code {0}.", error.Code);
    _showInFlight = false;
    _rewardSeen = false;
    // A failed display raises OnError instead of OnFinish. ShowedInfo is cleared afterwards, so
    // listeners can still read it.
    OnError.Invoke(ad, error, EAdType::REWARDED);
    ShowedInfo.reset();
    if (_service) LoadRewarded();
}

void MediationComp::HandleBannerLoaded(const std::string& unit, const MediationAdRecord& ad) {
    Debug("Banner loaded.");
    OnBannerLoaded.Invoke(unit, ad, std::nullopt);
}

void MediationComp::HandleBannerLoadFailed(const std::string& unit, const MediationErrorRecord& error) {
    if (bShowDebug) Log::Info("[Corvalt] Banner failed to load, code {0}.", error.Code);
    // The failure callback brings no ad record, so one is built around the unit id. Listeners tell
    // the two outcomes apart by the last argument, which is empty after a successful load.
    OnBannerLoaded.Invoke(unit, MediationAdRecord{unit, "BANNER", "", "", 0.0}, error);
}

void MediationComp::HandleBannerRevenue(const std::string& unit, const MediationAdRecord& ad) {
    Debug("Banner revenue paid.");
    OnBannerRevenue.Invoke(unit, ad);
}

void MediationComp::Unsubscribe() {
    // Clearing the list also drops the service references held by the undo steps, and makes a
    // second call do nothing.
    for (auto& undo : _unsubscribe) undo();
    _unsubscribe.clear();
}

void MediationComp::OnDestroy() { Unsubscribe(); }

}  // namespace Veskar
