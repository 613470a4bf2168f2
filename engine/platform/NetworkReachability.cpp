/*
 * Walks the system's interface list and stops at the first one that qualifies, unless an override
 * is set, which answers without asking the system.
 */
#include "engine/platform/NetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>

namespace engine {

namespace {
std::optional<bool>& Override() {
    static std::optional<bool> reachable;
    return reachable;
}
}  // namespace

bool NetworkReachability::IsReachable() {
    if (Override()) return *Override();
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool reachable = false;
    for (ifaddrs* a = list; a && !reachable; a = a->ifa_next) {
        // An interface can be listed without an address; ifa_addr is then null and the entry does
        // not count.
        if (!a->ifa_addr) continue;
        unsigned flags = a->ifa_flags;
        reachable = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return reachable;
}

void NetworkReachability::SetOverride(std::optional<bool> reachable) { Override() = reachable; }

}  // namespace engine
