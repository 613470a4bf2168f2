/*
 * Decides from the settings alone whether the local ad service is wanted and records the choice in
 * the SDK key, where IsLocalMarked finds it later.
 */
#include "Veskar/ServiceSelection.h"

namespace Veskar {

bool ServiceSelection::SelectsLocalService(const MediationSettings& s) {
    // An empty id counts just for a used kind: with bUseInters false, an empty InterstitialID
    // changes nothing.
    return s.SDKKey.empty() || (s.bUseRewardeds && s.RewardedID.empty()) || (s.bUseBanners && s.BannerID.empty()) ||
           (s.bUseInters && s.InterstitialID.empty());
}

MediationSettings ServiceSelection::ForService(const MediationSettings& settings) {
    if (!SelectsLocalService(settings)) return settings;
    MediationSettings local = settings;
    local.SDKKey = LocalSdkKey;
    local.RewardedID = LocalRewardedId;
    local.BannerID = LocalBannerId;
    local.InterstitialID = LocalInterstitialId;
    return local;
}

bool ServiceSelection::IsLocalMarked(const MediationSettings& s) { return s.SDKKey == LocalSdkKey; }

}  // namespace Veskar
