#pragma once
// The ad-mediation service's description of a failed load or display.
#include <string>

namespace engine {

struct MediationErrorRecord {
    int Code = 0;
    std::string Message;
    std::string Network;  // the mediated network that failed, when the service knows it
    std::string AdLoadFailureInfo;
};

}  // namespace engine
