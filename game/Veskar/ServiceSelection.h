#pragma once
// Which ad service serves a configuration. This build links no ad network, so the local service
// always serves; an empty SDK key or ad unit id selects it explicitly, and it then gets markers
// of its own in their place, since it needs no key or ids to start.
#include "Veskar/MediationSettings.h"

namespace Veskar {

class ServiceSelection {
public:
    static constexpr const char* LocalSdkKey = "local";
    static constexpr const char* LocalRewardedId = "local-rewarded";
    static constexpr const char* LocalBannerId = "local-banner";
    static constexpr const char* LocalInterstitialId = "local-interstitial";

    // The key or an id of a used ad kind is empty.
    static bool SelectsLocalService(const MediationSettings& settings);
    // The settings with the local markers in place of the key and ids when the local service is
    // selected; otherwise unchanged.
    static MediationSettings ForService(const MediationSettings& settings);
    static bool IsLocalMarked(const MediationSettings& settings);
};

}  // namespace Veskar
