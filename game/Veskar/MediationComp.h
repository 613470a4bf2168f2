#pragma once
// The service-side half of the ad wrapper: holds the ad unit ids, talks to the ad-mediation
// service and turns its callbacks into a few plain events for AdsManager.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Veskar/EAdType.h"
#include "Veskar/MediationSettings.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/services/IAdMediationService.h"

namespace Veskar {

class MediationComp : public engine::Component {
public:
    static constexpr float RewardedLoadRetrySeconds = 3.0f;

    bool bInitialized = false;
    bool bShowDebug = false;
    // The targeting keywords in the order first recorded; a new value replaces an old one.
    std::vector<std::pair<std::string, std::string>> Keywords;
    std::string BannerID;
    std::string InterstitialID;
    std::string RewardedID;
    // The rewarded ad last loaded or displayed; cleared when it ends.
    std::optional<engine::MediationAdRecord> ShowedInfo;

    engine::Event<bool> OnFinish;  // true: the reward was earned
    engine::Event<const engine::MediationAdRecord&, const engine::MediationErrorRecord&, EAdType> OnError;
    engine::Event<bool> OnAdLoaded;  // true: a rewarded ad
    engine::Event<const std::string&, const engine::MediationAdRecord&, const std::optional<engine::MediationErrorRecord>&>
        OnBannerLoaded;
    engine::Event<const std::string&, const engine::MediationAdRecord&> OnBannerRevenue;
    engine::Event<> OnInterDismissed;

    // The service to use; when none is given, Init makes the local one.
    void SetService(std::shared_ptr<engine::IAdMediationService> service);
    engine::IAdMediationService* Service() const { return _service.get(); }

    void Init(const MediationSettings& settings);
    bool IsReady(bool rewarded) const;
    void ShowRewarded(const std::string& placement);
    void CancelRewardedAd();
    void ShowBanner(bool show, engine::BannerPosition position);
    // Remembered, and passed to the service as soon as there is one.
    void SetUserConsent(bool consent);
    void SetKeyword(const std::string& key, const std::string& value);

    // "upper" for desktops and strong handhelds, else "lower".
    static std::string TierKeyword(const engine::DeviceInfo& info);
    // The version without its points: "1.2.3" gives "123".
    static std::string AppVersionKeyword(const std::string& version);

    void OnDestroy() override;

private:
    void OnServiceStarted();
    void LoadRewarded();
    engine::Routine RetryLoad();
    void Debug(const char* text) const;

    void HandleRewardedLoaded(const std::string& unit, const engine::MediationAdRecord& ad);
    void HandleRewardedLoadFailed(const std::string& unit, const engine::MediationErrorRecord& error);
    void HandleRewardedDisplayed(const std::string& unit, const engine::MediationAdRecord& ad);
    void HandleRewardReceived(const std::string& unit, const engine::MediationAdRecord& ad);
    void HandleRewardedHidden(const std::string& unit, const engine::MediationAdRecord& ad);
    void HandleRewardedDisplayFailed(const std::string& unit, const engine::MediationErrorRecord& error,
                                     const engine::MediationAdRecord& ad);
    void HandleBannerLoaded(const std::string& unit, const engine::MediationAdRecord& ad);
    void HandleBannerLoadFailed(const std::string& unit, const engine::MediationErrorRecord& error);
    void HandleBannerRevenue(const std::string& unit, const engine::MediationAdRecord& ad);
    void Unsubscribe();

    MediationSettings _settings;
    std::shared_ptr<engine::IAdMediationService> _service;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
    std::vector<std::function<void()>> _unsubscribe;
    bool _initCalled = false;
    bool _consent = false;
    bool _firstRewardedLoad = true;
    bool _showInFlight = false;
    bool _rewardSeen = false;
};

}  // namespace Veskar
