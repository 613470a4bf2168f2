#pragma once
// The device's local date and time "now". Tests fix it with SetOverride and step it by hand.
#include "engine/core/DateTime.h"

#include <optional>

namespace engine {

class DeviceClock {
public:
    // The override when one is set, otherwise the system's local wall-clock time.
    static DateTime Now();
    // nullopt goes back to the system clock.
    static void SetOverride(std::optional<DateTime> now);
    static bool HasOverride();
    // Moves a set override by the given seconds; does nothing on the system clock.
    static void Advance(double seconds);
    static void Reset();
};

}  // namespace engine
