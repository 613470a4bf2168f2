#pragma once
// The description of one ad that travels with every notification of the ad wrapper.
#include <string>

#include "Veskar/EAdType.h"

namespace Veskar {

struct AdInfo {
    std::string Placement;
    EAdType AdType = EAdType::REWARDED;
    bool HasInternet = true;
    std::string Availability = "available";  // "available", "not_available", "waited", "watched", "canceled"

    AdInfo() = default;
    AdInfo(std::string placement, EAdType adType, bool hasInternet = true, std::string availability = "available")
        : Placement(std::move(placement)), AdType(adType), HasInternet(hasInternet), Availability(std::move(availability)) {}
};

}  // namespace Veskar
