#pragma once
// A length of time in whole and fractional seconds, with the components and the countdown
// formats the lobby shows. Components are truncated toward zero; hours are the 0-23 part.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class DateTime;

class TimeSpan {
public:
    TimeSpan() = default;
    static TimeSpan FromSeconds(double seconds) { return TimeSpan(seconds); }
    // later - earlier.
    static TimeSpan Between(const DateTime& earlier, const DateTime& later);

    double TotalSeconds() const { return _seconds; }
    // The whole seconds, clamped into 64 bits (NaN reads as 0).
    int64_t WholeSeconds() const;
    int64_t Days() const;
    int Hours() const;
    int Minutes() const;
    int Seconds() const;

    // Custom format: "dd", "hh", "mm" and "ss" are the two-digit components, text in single
    // quotes is copied, a backslash copies the next character, anything else is copied as it is.
    // A negative span prints as zeros.
    std::string Format(std::string_view pattern) const;
    // "05h 07m" when the hours component is above 0, otherwise "07m 09s".
    std::string Countdown() const;

    auto operator<=>(const TimeSpan&) const = default;

private:
    explicit TimeSpan(double seconds) : _seconds(seconds) {}
    double _seconds = 0.0;
};

}  // namespace engine
