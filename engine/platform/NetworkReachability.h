#pragma once
// Whether the device reports any network it could reach the outside through, as the system
// sees its interfaces: no request is made. Tests set the answer.
#include <optional>

namespace engine {

class NetworkReachability {
public:
    // True when a network interface other than the loopback is up and running.
    static bool IsReachable();
    static void SetOverride(std::optional<bool> reachable);
};

}  // namespace engine
