/*
 * Runs one rewarded ad at a time and gives each request's callback a single answer. ShowRewardedAd
 * stores the callback and starts the ad; the result returns through OnAdFinished, at once if the
 * ad could not start or later from the ads manager. The running flag ties these together: it
 * refuses overlapping requests and drops repeated answers. Along the way, events report whether an
 * ad was available, started and watched, with the current level attached.
 */
#include "Rewards/RewardedAdViewer.h"

#include "CorvaltAnalytics/AnalyticsEvents.h"
#include "CorvaltAnalytics/AnalyticsManager.h"
#include "Veskar/AdsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/NetworkReachability.h"

using Veskar::EResultCode;

void RewardedAdViewer::Init() {
    RewardedAdViewer* registered = Instance.Get();
    // The first registered viewer stays. A later one destroys its own game object and leaves
    // Instance untouched; calling Init again on the registered viewer is harmless.
    if (registered && registered != this) {
        GetScene().Destroy(&gameObject());
        return;
    }
    Instance = this;
}

// Without a level provider the events carry a default LevelInfo. It is asked again for each stage,
// so the level reported at the end may differ from the one at the start.
RewardedAdViewer::LevelInfo RewardedAdViewer::CurrentLevel() const { return _levelManager ? _levelManager() : LevelInfo{}; }

void RewardedAdViewer::ShowRewardedAd(RewardCallback callback, const std::string& placement) {
    if (_running) {
        // The held callback belongs to the ad still running; this request must not take its answer.
        engine::Log::Warning("RewardedAdViewer.ShowRewardedAd: the ad for \"{0}\" is still running; \"{1}\" is refused.",
                             _lastPlacement, placement);
        // A refused request is still reported as unavailable and as a failed watch, but not as
        // started. The running ad's placement and callback stay untouched.
        LevelInfo level = CurrentLevel();
        RewardedEventVideoAdsAvailable(EResultCode::ERROR, placement, level.levelName, level.levelType);
        RewardedEventVideoAdsWatch(placement, level.levelName, level.levelType, Veskar::ToString(EResultCode::ERROR));
        if (callback) callback(false);
        return;
    }
    _currentRewardCallback = std::move(callback);
    _lastPlacement = placement;
    // Set before the ads manager is called: OnAdFinished ignores an answer while this is false, so
    // an answer given inside that call would be lost.
    _running = true;
    engine::Handle<RewardedAdViewer> self(this);
    // The returned code tells only whether the ad could start; the outcome comes through the
    // lambda. Its handle makes a late answer harmless after this viewer is destroyed.
    EResultCode code = Veskar::AdsManager::ShowRewarded(
        &gameObject(),
        [self](bool success) {
            RewardedAdViewer* viewer = self.Get();
            if (!viewer) return;
            // No wrapper left means it went away mid-ad: a failure, not the player's choice.
            const char* result = success ? "watched"
                                 : Veskar::AdsManager::Exist() ? "canceled"
                                                               : Veskar::ToString(EResultCode::ERROR);
            viewer->OnAdFinished(success, result);
        },
        placement);
    LevelInfo level = CurrentLevel();
    RewardedEventVideoAdsAvailable(code, placement, level.levelName, level.levelType);
    if (code != EResultCode::OK) {
        engine::Log::Info("[Corvalt] Ad has not been loaded yet");
        // Goes through the common finish, so the caller gets false and the viewer is free again.
        // If the ads manager has already answered, the running flag makes this call do nothing.
        OnAdFinished(false, Veskar::ToString(code));
        return;
    }
    RewardedEventVideoAdsStarted(EResultCode::OK, placement, level.levelName, level.levelType);
}

void RewardedAdViewer::OnAdFinished(bool success, const std::string& watchResult) {
    if (!_running) return;  // one answer per request
    // Cleared before the callback runs, so the callback may request another ad without being
    // refused.
    _running = false;
    engine::Log::Info("Ad finished. Success: {0}", success ? "True" : "False");
    LevelInfo level = CurrentLevel();
    RewardedEventVideoAdsWatch(_lastPlacement, level.levelName, level.levelType, watchResult);
    // Taken out of the member first, because a new request made by the callback would overwrite it
    // during the call.
    RewardCallback callback = std::move(_currentRewardCallback);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly.
    _currentRewardCallback = nullptr;
    if (callback) callback(success);
    // Only a watched ad pushes the next interstitial back; a cancelled or failed one leaves its
    // cooldown as it was.
    if (success) Veskar::AdsManager::RestartInterstitialCooldown();
}

void RewardedAdViewer::RewardedEventVideoAdsAvailable(EResultCode code, const std::string& placement,
                                                      const std::string& levelName, const std::string& levelType) {
    // The empty result makes the event report the code's own text instead.
    SendRewardedVideoEvent(CorvaltAnalytics::AnalyticsEvents::VideoAdsAvailable, code, placement, levelName, levelType, "");
}

void RewardedAdViewer::RewardedEventVideoAdsStarted(EResultCode code, const std::string& placement, const std::string& levelName,
                                                    const std::string& levelType) {
    SendRewardedVideoEvent(CorvaltAnalytics::AnalyticsEvents::VideoAdsStarted, code, placement, levelName, levelType, "");
}

void RewardedAdViewer::RewardedEventVideoAdsWatch(const std::string& placement, const std::string& levelName,
                                                  const std::string& levelType, const std::string& result) {
    // The OK code fills the parameter only: a non-empty result, such as "watched" or "canceled",
    // is what gets reported.
    SendRewardedVideoEvent(CorvaltAnalytics::AnalyticsEvents::VideoAdsWatch, EResultCode::OK, placement, levelName, levelType,
                           result);
}

// The common form of all three events. The result text wins over the code; for example, an empty
// result with ERROR sends the text of ERROR. Connection is sent as the number 1 or 0, read at the
// moment of sending.
void RewardedAdViewer::SendRewardedVideoEvent(const std::string& eventName, EResultCode code, const std::string& placement,
                                              const std::string& levelName, const std::string& levelType,
                                              const std::string& result) {
    CorvaltAnalytics::AnalyticsManager::CustomEvent(
        eventName,
        CorvaltAnalytics::AnalyticsParameters{{"ad_type", std::string("rewarded")},
                                              {"placement", placement},
                                              {"result", result.empty() ? std::string(Veskar::ToString(code)) : result},
                                              {"connection", int32_t(engine::NetworkReachability::IsReachable() ? 1 : 0)},
                                              {"level_name", levelName},
                                              {"level_type", levelType}},
        false);
}
