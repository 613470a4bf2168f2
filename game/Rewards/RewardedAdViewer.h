#pragma once
// The game's single entry point for rewarded ads: every offer that pays for an ad asks here with
// a callback and a placement, gets exactly one answer (true when the reward was earned), and
// each request is reported as "video_ads_available", "video_ads_started" and "video_ads_watch".
#include <functional>
#include <string>

#include "Veskar/EResultCode.h"
#include "engine/core/Component.h"

class RewardedAdViewer : public engine::Component {
public:
    using RewardCallback = std::function<void(bool success)>;

    // The level the ad events describe: the battle level manager's current world and area, as
    // its area name and its "boss" or "normal" type.
    struct LevelInfo {
        std::string levelName;
        std::string levelType;
    };
    using LevelSource = std::function<LevelInfo()>;

    static inline engine::Handle<RewardedAdViewer> Instance;

    // Set by the scene from the battle level manager; without it the level texts are empty.
    LevelSource _levelManager;

    void Init();
    // The callback runs exactly once: inside the call when no ad can be shown, else when the ad
    // ends. A request while an earlier one still runs is answered false at once.
    void ShowRewardedAd(RewardCallback callback, const std::string& placement);
    bool RequestRunning() const { return _running; }

    static void RewardedEventVideoAdsAvailable(Veskar::EResultCode code, const std::string& placement,
                                               const std::string& levelName, const std::string& levelType);
    static void RewardedEventVideoAdsStarted(Veskar::EResultCode code, const std::string& placement,
                                             const std::string& levelName, const std::string& levelType);
    // result: "watched" when the reward was earned, "canceled" when the ad was closed first, or
    // the show's result code name when no ad was shown.
    static void RewardedEventVideoAdsWatch(const std::string& placement, const std::string& levelName,
                                           const std::string& levelType, const std::string& result);
    // An empty result text sends the result code's name.
    static void SendRewardedVideoEvent(const std::string& eventName, Veskar::EResultCode code, const std::string& placement,
                                       const std::string& levelName, const std::string& levelType,
                                       const std::string& result);

private:
    LevelInfo CurrentLevel() const;
    void OnAdFinished(bool success, const std::string& watchResult);

    RewardCallback _currentRewardCallback;
    std::string _lastPlacement;
    bool _running = false;
};
