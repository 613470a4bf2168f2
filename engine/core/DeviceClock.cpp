/*
 * Answers the current local time from a fixed override or from the system clock. The DeviceClock
 * methods share the one optional held by Override: while it has a value, Now returns the same time
 * until Advance or SetOverride changes it. When it is empty, each Now reads the system clock
 * afresh.
 */
#include "engine/core/DeviceClock.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <ctime>

namespace engine {
namespace {
// Function-local, so it is built on first use whatever the order of static initialisation.
std::optional<DateTime>& Override() {
    static std::optional<DateTime> value;
    return value;
}

DateTime SystemNow() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm local{};
    if (localtime_r(&ts.tv_sec, &local) == nullptr) {
        Log::Error("DeviceClock.Now: the local time of {0} s could not be computed; using the first date-time.",
                   int64_t(ts.tv_sec));
        return DateTime::MinValue();
    }
    const int year = local.tm_year + 1900;
    // A leap second reads as the last second of its minute.
    const int second = std::min(local.tm_sec, 59);
    const int ms = int(ts.tv_nsec / 1'000'000);
    // Tested first because the DateTime constructor throws on invalid fields.
    if (!DateTime::IsValid(year, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, second, ms)) {
        Log::Error("DeviceClock.Now: the system date {0} is outside the supported range; using the first date-time.", year);
        return DateTime::MinValue();
    }
    return DateTime(year, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, second, ms);
}
}  // namespace

DateTime DeviceClock::Now() {
    if (Override()) return *Override();
    return SystemNow();
}

void DeviceClock::SetOverride(std::optional<DateTime> now) { Override() = now; }

bool DeviceClock::HasOverride() { return Override().has_value(); }

void DeviceClock::Advance(double seconds) {
    if (Override()) Override() = Override()->AddSeconds(seconds);
}

void DeviceClock::Reset() { Override().reset(); }

}  // namespace engine
