#pragma once
// The ad service settings of the ad wrapper, read from data/services.json. Keys and ids live
// only in that file, never in the code, and are never written to the log.
#include <glm/vec4.hpp>

#include <string>

namespace Veskar {

struct MediationSettings {
    bool bUseRewardeds = true;
    bool bUseInters = false;
    bool bUseBanners = true;
    bool bShowMediationDebugger = false;
    std::string SDKKey;
    std::string BannerID;
    std::string InterstitialID;
    std::string RewardedID;
    std::string BannerID_IOS;
    std::string InterstitialID_IOS;
    std::string RewardedID_IOS;
    glm::vec4 BannerBackground{0.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace Veskar
