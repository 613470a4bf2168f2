#pragma once
// The ad kinds; AdsManager exposes it as AdsManager::EAdType.

namespace Veskar {

enum class EAdType { REWARDED = 0, INTER = 1, BANNER = 2 };

const char* ToString(EAdType type);

}  // namespace Veskar
