#pragma once
// The answers of a show request; AdsManager exposes it as AdsManager::EResultCode. A rewarded
// show answers OK, NOT_LOADED or ERROR; the other two belong to interstitials.

namespace Veskar {

enum class EResultCode { OK = 0, NOT_LOADED = 1, ADS_FREE = 2, ON_COOLDOWN = 3, ERROR = 4 };

// The enumerator's name: "OK", "NOT_LOADED", "ADS_FREE", "ON_COOLDOWN", "ERROR".
const char* ToString(EResultCode code);

}  // namespace Veskar
