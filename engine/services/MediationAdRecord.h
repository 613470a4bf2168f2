#pragma once
// The ad-mediation service's description of one ad, as it hands it to its callbacks.
#include <string>

namespace engine {

struct MediationAdRecord {
    std::string AdUnitId;
    std::string Format;  // "REWARDED", "BANNER"
    std::string NetworkName;
    std::string Placement;
    double Revenue = 0.0;
};

}  // namespace engine
