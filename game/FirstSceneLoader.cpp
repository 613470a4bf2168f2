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
    Veskar::AdsManager* ads = Veskar::AdsManager::Instance.Get();
    Veskar::AdsManager::OnAdsManagerInitialized.AddListener(this, &FirstSceneLoader::OnAdsManagerInitialized);
    _subscribed = true;
    if (ads) ads->InitializeMediation();
    else engine::Log::Warning("FirstSceneLoader: there is no ad wrapper; the game starts without ads.");
    // A mediation service that never reports must not keep the player on the loading screen.
    StartRoutine(Watchdog());
}

engine::Routine FirstSceneLoader::Watchdog() {
    co_await engine::WaitUntil([this] { return _loading || engine::Time::UnscaledTime() + engine::Time::Epsilon >= _deadline; });
    if (_loading) co_return;
    _timedOut = true;
    engine::Log::Warning("FirstSceneLoader: the ad wrapper did not get ready within {0} s; the game goes on without ads.",
                         AdsWaitLimitSeconds);
    OnAdsManagerInitialized();
}

void FirstSceneLoader::OnAdsManagerInitialized() {
    if (_subscribed && Veskar::AdsManager::Instance) {
        Veskar::AdsManager::OnAdsManagerInitialized.RemoveListener(this, &FirstSceneLoader::OnAdsManagerInitialized);
        _subscribed = false;
    }
    if (_loading) return;
    _loading = true;
    StartRoutine(LoadingRoutine());
}

bool FirstSceneLoader::WaitOver() const {
    if (_timedOut || engine::Time::UnscaledTime() + engine::Time::Epsilon >= _deadline) return true;
    Veskar::AdsManager* ads = Veskar::AdsManager::Instance.Get();
    return !ads || ads->IsReady();
}

engine::Routine FirstSceneLoader::LoadingRoutine() {
    co_await engine::WaitUntil([this] { return WaitOver(); });
    if (!_timedOut && engine::Time::UnscaledTime() + engine::Time::Epsilon >= _deadline)
        engine::Log::Warning("FirstSceneLoader: the ad wrapper is not ready after {0} s; the game goes on without ads.",
                             AdsWaitLimitSeconds);
    CorvaltAnalytics::AnalyticsManager::Init();
    co_await engine::NextFrame();
    if (game) game->SetActive(true);
    co_await engine::NextFrame();
    GetScene().Destroy(delete_ ? delete_ : &gameObject());
}

void FirstSceneLoader::OnDestroy() {
    if (_subscribed) Veskar::AdsManager::OnAdsManagerInitialized.RemoveListener(this, &FirstSceneLoader::OnAdsManagerInitialized);
    _subscribed = false;
}
