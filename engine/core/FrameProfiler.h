#pragma once
// Opt-in timing of named stretches of the frame (the enemies' behaviour ticks, the navigation
// agents' step...), read by benchmarks and profiling sessions to split a frame's cost. Off by
// default: a timed stretch then costs one test of a flag and changes nothing. Main thread only.
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class ProfileZone {
public:
    // Zones live for the whole program: define them at namespace scope or as function statics.
    explicit ProfileZone(const char* name);
    ProfileZone(const ProfileZone&) = delete;
    ProfileZone& operator=(const ProfileZone&) = delete;

    const char* Name() const { return _name; }
    // Time spent inside the zone and the number of entries since the last reset.
    int64_t Nanoseconds() const { return _nanoseconds; }
    uint64_t Entries() const { return _entries; }

    static bool Enabled() { return s_enabled; }
    static void SetEnabled(bool enabled) { s_enabled = enabled; }
    static ProfileZone* Find(std::string_view name);
    static const std::vector<ProfileZone*>& All();
    // Zeroes every zone; ResetAll also turns timing off.
    static void ClearAll();
    static void ResetAll();

private:
    friend class ProfileScope;
    const char* _name;
    int64_t _nanoseconds = 0;
    uint64_t _entries = 0;
    int _depth = 0;  // a zone entered again inside itself counts once
    static inline bool s_enabled = false;
};

class ProfileScope {
public:
    explicit ProfileScope(ProfileZone& zone) {
        if (ProfileZone::s_enabled) Enter(zone);
    }
    ~ProfileScope() {
        if (_zone) Leave();
    }
    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;

private:
    void Enter(ProfileZone& zone);
    void Leave();
    ProfileZone* _zone = nullptr;
    int64_t _start = 0;
};

}  // namespace engine
