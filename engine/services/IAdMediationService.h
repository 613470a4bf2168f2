#pragma once
// The ad-mediation service as the game sees it: start, consent, targeting, rewarded ads, the
// banner and the debugger. Every answer arrives later through the events below, on the main
// thread, never inside the call that asked for it.
#include <glm/vec4.hpp>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/services/BannerPosition.h"
#include "engine/services/MediationAdRecord.h"
#include "engine/services/MediationErrorRecord.h"

namespace engine {

class IAdMediationService {
public:
    virtual ~IAdMediationService() = default;

    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    virtual void SetVerboseLogging(bool verbose) = 0;
    // onStarted runs once the service has started.
    virtual void Initialize(std::function<void()> onStarted) = 0;
    virtual void SetHasUserConsent(bool consent) = 0;
    // Each keyword is "key:value".
    virtual void SetTargetingKeywords(const std::vector<std::string>& keywords) = 0;
    virtual void ShowMediationDebugger() = 0;

    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) = 0;

    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position, glm::vec4 background) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void SetBannerPosition(const std::string& adUnitId, BannerPosition position) = 0;

    Event<const std::string&, const MediationAdRecord&> OnRewardedAdLoaded;
    Event<const std::string&, const MediationErrorRecord&> OnRewardedAdLoadFailed;
    Event<const std::string&, const MediationAdRecord&> OnRewardedAdDisplayed;
    Event<const std::string&, const MediationAdRecord&> OnRewardedAdReceivedReward;
    Event<const std::string&, const MediationAdRecord&> OnRewardedAdHidden;
    Event<const std::string&, const MediationErrorRecord&, const MediationAdRecord&> OnRewardedAdDisplayFailed;
    Event<const std::string&, const MediationAdRecord&> OnBannerLoaded;
    Event<const std::string&, const MediationErrorRecord&> OnBannerLoadFailed;
    Event<const std::string&, const MediationAdRecord&> OnBannerRevenuePaid;
};

}  // namespace engine
