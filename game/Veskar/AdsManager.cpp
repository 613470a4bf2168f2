/*
 * Runs rewarded ads one at a time and reports their course as events. InitMediation, after the
 * terms if those are in use, leads to InternalInit, which starts the mediation component and
 * subscribes the handlers. ShowRewarded stores the asker and its callback, then InnerShow records
 * CurrentAdInfo and passes the request on; HandleFinish settles it, or OnDestroy if the wrapper
 * goes first. A set CurrentAdInfo marks an ad as running, and new requests are refused meanwhile.
 */
#include "Veskar/AdsManager.h"

#include <memory>
#include <stdexcept>

#include "Veskar/MediationComp.h"
#include "Veskar/TermsConsent.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/services/ConnectivityProbe.h"

namespace Veskar {

using engine::Log;

bool AdsManager::Exist() { return bool(_instance); }

AdsManager& AdsManager::Instance() {
    if (AdsManager* ads = _instance.Get()) return *ads;
    Log::Error("[Corvalt] AdsManager wasn't created yet!");
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) throw std::logic_error("AdsManager.Instance: there is no scene to create the wrapper in.");
    engine::GameObject* object = scene->CreateGameObject("AdsManager");
    AdsManager* ads = object->AddComponent<AdsManager>();
    _instance = ads;  // an inactive scene gives no Awake yet
    return *ads;
}

// Both flags are needed: _bReady is set even when there is no mediation component, while
// bInitialized belongs to the component itself.
bool AdsManager::Ready() {
    AdsManager* ads = _instance.Get();
    if (!ads || !ads->_bReady) return false;
    MediationComp* mediation = ads->Mediation.Get();
    return mediation && mediation->bInitialized;
}

void AdsManager::Awake() {
    AdsManager* registered = _instance.Get();
    // The registered one may already be this object, since Instance can register it before Awake
    // runs. A different one stays, and the newcomer removes itself before it touches mediation.
    if (registered && registered != this) {
        GetScene().Destroy(&gameObject());
        Log::Error("[Corvalt] Two AdsManagers at the same time!");
        return;
    }
    // The one scene lives as long as the game, so the wrapper outlives every mode switch as is.
    _instance = this;
    Mediation = GetComponent<MediationComp>();
    if (bInitializeOnStart) InitMediation();
}

void AdsManager::InitMediation() {
    if (_startAsked) {
        // A second start (creation and the loader both asking) must not subscribe the handlers
        // twice; whoever asks late still learns that the wrapper is up.
        if (_bReady) OnAdsManagerInitialized.Invoke();
        return;
    }
    // Set before the terms are answered, so a second call during the wait returns without starting
    // again; its caller hears from the event InternalInit raises.
    _startAsked = true;
    if (!bUseTermsAndATT) {
        InternalInit();
        return;
    }
    TermsConsent* terms = Terms.Get();
    if (!terms) terms = GetComponent<TermsConsent>();
    if (!terms) terms = gameObject().AddComponent<TermsConsent>();
    Terms = terms;
    // The answer may come after the wrapper is destroyed, so the callback holds a handle and does
    // nothing when it is empty. Consent is set ahead of InternalInit, so the component has it when
    // Init runs.
    engine::Handle<AdsManager> self(this);
    terms->Run([self] {
        if (AdsManager* ads = self.Get()) {
            if (MediationComp* mediation = ads->Mediation.Get()) mediation->SetUserConsent(true);
            ads->InternalInit();
        }
    });
}

void AdsManager::InternalInit() {
    // Backdated by one cooldown: with a cooldown of 30 the value is -30, so at game time 0 a full
    // cooldown already lies behind.
    LastInterShown = -double(CooldownBetweenInterstitials);
    if (!Mediation) Mediation = GetComponent<MediationComp>();
    MediationComp* mediation = Mediation.Get();
    if (mediation) {
        mediation->Init(CustomSettings);
        // Pairs each subscription with its undo. The handle makes the undo do nothing if the
        // component went first, and the generic member parameter lets one lambda serve events of
        // different signatures.
        auto keep = [this, h = engine::Handle<MediationComp>(mediation)](auto member, engine::EventToken token) {
            _unsubscribe.push_back([h, member, token] {
                if (MediationComp* m = h.Get()) (m->*member).RemoveListener(token);
            });
        };
        keep(&MediationComp::OnFinish, mediation->OnFinish.AddListener(this, &AdsManager::HandleFinish));
        keep(&MediationComp::OnAdLoaded, mediation->OnAdLoaded.AddListener(this, &AdsManager::HandleAdLoaded));
        keep(&MediationComp::OnInterDismissed, mediation->OnInterDismissed.AddListener(this, &AdsManager::HandleInterDismissed));
        keep(&MediationComp::OnError, mediation->OnError.AddListener(this, &AdsManager::HandleError));
        keep(&MediationComp::OnBannerRevenue, mediation->OnBannerRevenue.AddListener(this, &AdsManager::HandleBannerRevenue));
        keep(&MediationComp::OnBannerLoaded, mediation->OnBannerLoaded.AddListener(this, &AdsManager::HandleBannerLoaded));
    } else {
        Log::Error("AdsManager.InitMediation: there is no MediationComp on \"{0}\"; no ad service starts.", gameObject().Name());
    }
    // Reached without a component too, so whoever waits for the event is not left hanging; Ready
    // still answers false then.
    _bReady = true;
    OnAdsManagerInitialized.Invoke();
}

// The callback is kept for OK alone; with ERROR or NOT_LOADED it is dropped uncalled, so the
// caller must act on the returned code.
AdsManager::EResultCode AdsManager::ShowRewarded(engine::GameObject* instigator, RewardCallback callback,
                                                 const std::string& placement) {
    AdsManager* ads = _instance.Get();
    if (!ads) {
        Log::Error("[Corvalt] Ads Manager doesn't exist!");
        return EResultCode::ERROR;
    }
    if (ads->CurrentAdInfo) {
        // The held callback belongs to the ad on screen; a second caller must not take its answer.
        Log::Warning("AdsManager.ShowRewarded: an ad for \"{0}\" is still running; the request for \"{1}\" is refused.",
                     ads->CurrentAdInfo->Placement, placement);
        return EResultCode::ERROR;
    }
    MediationComp* mediation = ads->Mediation.Get();
    if (mediation && mediation->IsReady(true)) {
        // Stored before InnerShow, because a mediation that finishes at once would run
        // HandleFinish inside that call and need them.
        ads->AdsInstigatorObj = instigator;
        ads->CallbackPending = std::move(callback);
        ads->InnerShow(EAdType::REWARDED, placement);
        return EResultCode::OK;
    }
    ads->StartConnectivityProbe();
    return EResultCode::NOT_LOADED;
}

void AdsManager::InnerShow(EAdType type, const std::string& placement) {
    CurrentAdInfo = AdInfo(placement, type, true, "available");
    // Listeners get a copy, as one of them may cause CurrentAdInfo to change or be cleared between
    // the two events.
    AdInfo info = *CurrentAdInfo;
    OnAdAvailable.Invoke(info);
    OnAdStarted.Invoke(info);
    if (type == EAdType::REWARDED) {
        if (MediationComp* mediation = Mediation.Get()) mediation->ShowRewarded(placement);
    }
}

void AdsManager::ToggleBanner(bool show, engine::BannerPosition position) {
    AdsManager* ads = _instance.Get();
    if (!ads) {
        Log::Error("[Corvalt] Ads Manager doesn't exist!");
        return;
    }
    MediationComp* mediation = ads->Mediation.Get();
    if (!mediation) return;
    // bCanShowBanner can turn a show into a hide, but a hide passes through whatever its value.
    mediation->ShowBanner(show && ads->bCanShowBanner, position);
}

void AdsManager::RestartInterstitialCooldown() {
    if (AdsManager* ads = _instance.Get()) ads->RestartCooldown();
}

void AdsManager::RestartCooldown() {
    if (CooldownBetweenInterstitials >= 1) LastInterShown = engine::Time::GameTime();
}

void AdsManager::HandleFinish(bool success) {
    // Taken out first: the caller's callback may already ask for the next ad.
    engine::GameObject* instigator = AdsInstigatorObj.Get();
    RewardCallback callback = std::move(CallbackPending);
    // A moved-from std::function has no specified content and a moved-from optional still counts
    // as set, so both are cleared by hand; otherwise ShowRewarded would go on refusing.
    CallbackPending = nullptr;
    AdsInstigatorObj.Reset();
    std::optional<AdInfo> info = std::move(CurrentAdInfo);
    CurrentAdInfo.reset();

    if (instigator) {
        if (callback) callback(success);
    } else if (callback) {
        Log::Error("[Corvalt] Ads Instigator was destroyed or nulled");
    }
    // This is the finished ad's info even if the callback has just started another. A cancelled ad
    // also raises OnAdShown and restarts the cooldown; a finish with no ad recorded does neither.
    if (info) {
        info->Availability = success ? "watched" : "canceled";
        OnAdShown.Invoke(*info);
        RestartCooldown();
    }
}

void AdsManager::HandleAdLoaded(bool rewarded) {
    if (rewarded) OnNewRewardedLoaded.Invoke();
}

void AdsManager::HandleInterDismissed() { RestartCooldown(); }

void AdsManager::HandleError(const engine::MediationAdRecord& ad, const engine::MediationErrorRecord& error, EAdType type) {
    AdInfo info = CurrentAdInfo ? *CurrentAdInfo : AdInfo("unknown", type, true, "available");
    OnAdDisplayError.Invoke(ad, error, info);
    bool retry = error.Code != FullScreenAdAlreadyShowing && error.Code != DontKeepActivitiesEnabled;
    if (type != EAdType::REWARDED) return;
    MediationComp* mediation = Mediation.Get();
    // A retry needs an error code other than the two excluded above, a ready component and a
    // request still waiting. The callback stays pending, so the asker is answered by the later
    // attempt.
    if (retry && mediation && mediation->IsReady(true) && CurrentAdInfo && CallbackPending) {
        CurrentAdInfo->Availability = "waited";
        AdInfo waited = *CurrentAdInfo;
        OnAdAvailable.Invoke(waited);
        mediation->ShowRewarded(waited.Placement);
    } else if (mediation) {
        mediation->CancelRewardedAd();
    } else {
        // No component is left to cancel through, so the asker is answered false directly.
        HandleFinish(false);
    }
}

void AdsManager::HandleBannerRevenue(const std::string&, const engine::MediationAdRecord&) {
    OnAdShown.Invoke(AdInfo("banner", EAdType::BANNER, bHasInternet, "available"));
}

void AdsManager::HandleBannerLoaded(const std::string&, const engine::MediationAdRecord&,
                                    const std::optional<engine::MediationErrorRecord>& error) {
    AdInfo info("banner", EAdType::BANNER, bHasInternet, error ? "not_available" : "available");
    OnAdAvailable.Invoke(info);
    if (!error && bCanShowBanner) OnAdStarted.Invoke(info);
}

void AdsManager::StartConnectivityProbe() {
    // One request at a time: taps on an unloaded offer must not pile up requests.
    if (_probeRunning || !gameObject().ActiveInHierarchy()) return;
    _probeRunning = true;
    StartRoutine(ConnectivityProbe());
}

engine::Routine AdsManager::ConnectivityProbe() {
    // Shared with the request's callback, which may fire after this routine has been stopped. The
    // optional tells no answer yet from an answer of no internet.
    auto answer = std::make_shared<std::optional<bool>>();
    engine::ConnectivityProbe::Send(GetScene(), ConnectivityProbeUrl, ConnectivityTimeoutSeconds,
                                    [answer](bool hasInternet) { *answer = hasInternet; });
    // Named, not a temporary: g++ 12 destroys a temporary awaitable's captures twice.
    engine::WaitUntil answered([answer] { return answer->has_value(); });
    co_await answered;
    bool hasInternet = **answer;
    if (!hasInternet) Log::Warning("[Corvalt] Some problem with connection.");
    if (CurrentAdInfo) {
        CurrentAdInfo->Availability = "not_available";
        CurrentAdInfo->HasInternet = hasInternet;
        AdInfo info = *CurrentAdInfo;
        OnAdAvailable.Invoke(info);
    }
    bHasInternet = hasInternet;
    _probeRunning = false;
}

void AdsManager::Unsubscribe() {
    for (auto& undo : _unsubscribe) undo();
    _unsubscribe.clear();
}

// Deactivation stops the probe's routine; the next unloaded show may start a new one.
void AdsManager::OnDisable() { _probeRunning = false; }

void AdsManager::OnDestroy() {
    Unsubscribe();
    // A duplicate removed by Awake also comes through here and must not clear the registered
    // wrapper.
    if (_instance.Get() == this) _instance.Reset();
    // A request still held is answered now: its asker would otherwise wait for good.
    RewardCallback callback = std::move(CallbackPending);
    CallbackPending = nullptr;
    engine::GameObject* instigator = AdsInstigatorObj.Get();
    AdsInstigatorObj.Reset();
    CurrentAdInfo.reset();
    if (callback && instigator) {
        Log::Warning("AdsManager: destroyed while an ad was running; the request is answered false.");
        callback(false);
    }
}

}  // namespace Veskar
