/*
 * Holds the game object inactive while the ad wrapper gets ready, then starts analytics, activates
 * the game and removes the loader. Either the wrapper's event or the watchdog leads to
 * OnAdsManagerInitialized, and _loading lets only the first of them start LoadingRoutine. Both
 * waits share the deadline set in Start.
 */
#include "FirstSceneLoader.h"

#include "CorvaltAnalytics/AnalyticsManager.h"
#include "Veskar/AdsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

void FirstSceneLoader::Awake() {
    if (game) game->SetActive(false);
    else engine::Log::Error("FirstSceneLoader: the reference game is not set.");
}

void FirstSceneLoader::Start() {
    _deadline = engine::Time::UnscaledTime() + AdsWaitLimitSeconds;
    if (Veskar::AdsManager::Exist()) {
        Veskar::AdsManager& ads = Veskar::AdsManager::Instance();
        _ads = &ads;
        // Listening comes before InitMediation, so a report made during that call is not missed.
        ads.OnAdsManagerInitialized.AddListener(this, &FirstSceneLoader::OnAdsManagerInitialized);
        _subscribed = true;
        ads.InitMediation();
    } else {
        engine::Log::Warning("FirstSceneLoader: there is no ad wrapper; the game starts without ads.");
    }
    // A mediation service that never reports must not keep the player on the loading screen.
    StartRoutine(Watchdog());
}

engine::Routine FirstSceneLoader::Watchdog() {
    co_await engine::WaitUntil([this] { return _loading || DeadlinePassed(); });
    if (_loading) co_return;
    _timedOut = true;
    engine::Log::Warning("FirstSceneLoader: the ad wrapper did not get ready within {0} s; the game goes on without ads.",
                         AdsWaitLimitSeconds);
    OnAdsManagerInitialized();
}

// Also called by the watchdog, so it may arrive without any event from the wrapper.
void FirstSceneLoader::OnAdsManagerInitialized() {
    Unsubscribe();
    if (_loading) return;
    _loading = true;
    StartRoutine(LoadingRoutine());
}

bool FirstSceneLoader::DeadlinePassed() const { return engine::Time::UnscaledTime() + engine::Time::Epsilon >= _deadline; }

// The event alone is not enough: the wrapper must also be ready, unless it is gone or time is up.
bool FirstSceneLoader::WaitOver() const {
    if (_timedOut || DeadlinePassed()) return true;
    return !Veskar::AdsManager::Exist() || Veskar::AdsManager::Ready();
}

engine::Routine FirstSceneLoader::LoadingRoutine() {
    co_await engine::WaitUntil([this] { return WaitOver(); });
    // After a watchdog timeout the warning was already logged, so it is not repeated.
    if (!_timedOut && DeadlinePassed())
        engine::Log::Warning("FirstSceneLoader: the ad wrapper is not ready after {0} s; the game goes on without ads.",
                             AdsWaitLimitSeconds);
    // Analytics starts before the game is activated, so the game's first events find it ready.
    if (CorvaltAnalytics::AnalyticsManager::Exist()) CorvaltAnalytics::AnalyticsManager::Instance().Init();
    else engine::Log::Warning("FirstSceneLoader: there is no analytics facade; no events are reported.");
    co_await engine::NextFrame();
    if (game) game->SetActive(true);
    co_await engine::NextFrame();
    GetScene().Destroy(delete_ ? delete_ : &gameObject());
}

void FirstSceneLoader::Unsubscribe() {
    if (!_subscribed) return;
    _subscribed = false;
    if (Veskar::AdsManager* ads = _ads.Get()) ads->OnAdsManagerInitialized.RemoveListener(this, &FirstSceneLoader::OnAdsManagerInitialized);
}

void FirstSceneLoader::OnDestroy() { Unsubscribe(); }
