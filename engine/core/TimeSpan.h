#pragma once
// A length of time in seconds, with the day, hour, minute and second components of a clock and
// one formatter for the countdown texts the lobby shows.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"

namespace engine {

class TimeSpan {
public:
    TimeSpan() = default;
    explicit TimeSpan(double totalSeconds) : _totalSeconds(totalSeconds) {}
    static TimeSpan FromSeconds(double seconds) { return TimeSpan(seconds); }
    // later - earlier.
    static TimeSpan Between(const DateTime& later, const DateTime& earlier) {
        return TimeSpan(later.SecondsSince(earlier));
    }

    double TotalSeconds() const { return _totalSeconds; }
    // Components of the whole seconds, fractions cut off: days, then hours 0-23, minutes 0-59 and
    // seconds 0-59. A negative span has negative components.
    int64_t Days() const;
    int Hours() const;
    int Minutes() const;
    int Seconds() const;

    // Custom pattern: "hh", "mm", "ss" (two digits), "h", "m", "s", "d" (no padding), "dd";
    // text in single quotes and a character after a backslash are copied as they are; any other
    // character is copied too. A negative span prints as zero.
    //   TimeSpan(3600).Format("hh'h 'mm") + "m" == "01h 00m"
    std::string Format(std::string_view pattern) const;

    auto operator<=>(const TimeSpan&) const = default;

private:
    // Whole seconds, truncated toward zero; saturates far outside the date range.
    int64_t WholeSeconds() const;

    double _totalSeconds = 0.0;
};

}  // namespace engine
