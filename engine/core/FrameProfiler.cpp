/*
 * Keeps the list of timing zones and adds the elapsed time of each outermost scope to its zone. A
 * zone registers itself on construction, and a scope that began with timing off never reaches
 * Enter or Leave.
 */
#include "engine/core/FrameProfiler.h"

#include <chrono>

namespace engine {

namespace {
std::vector<ProfileZone*>& Registry() {
    // A function static, so zones defined at namespace scope elsewhere can register whatever the
    // initialization order.
    static std::vector<ProfileZone*> zones;
    return zones;
}

int64_t NowNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

ProfileZone::ProfileZone(const char* name) : _name(name) { Registry().push_back(this); }

ProfileZone* ProfileZone::Find(std::string_view name) {
    for (ProfileZone* z : Registry())
        if (name == z->_name) return z;
    return nullptr;
}

const std::vector<ProfileZone*>& ProfileZone::All() { return Registry(); }

void ProfileZone::ClearAll() {
    for (ProfileZone* z : Registry()) {
        z->_nanoseconds = 0;
        z->_entries = 0;
    }
}

void ProfileZone::ResetAll() {
    s_enabled = false;
    ClearAll();
}

void ProfileScope::Enter(ProfileZone& zone) {
    if (zone._depth++ > 0) {
        // Nested inside itself: the outer scope already times this stretch.
        --zone._depth;
        // _zone stays null, so the inner scope's destructor skips Leave.
        return;
    }
    _zone = &zone;
    _start = NowNanoseconds();
}

void ProfileScope::Leave() {
    _zone->_nanoseconds += NowNanoseconds() - _start;
    ++_zone->_entries;
    --_zone->_depth;
}

}  // namespace engine
