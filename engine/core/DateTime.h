#pragma once
// A local wall-clock date-time without an offset, to the millisecond, from 0001-01-01T00:00:00.000
// to 9999-12-31T23:59:59.999 (proleptic Gregorian calendar). Saved as "YYYY-MM-DDTHH:MM:SS.mmm".
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DateTime {
public:
    // 0001-01-01T00:00:00.000.
    DateTime() = default;
    // Throws std::out_of_range when a field is outside its calendar range.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);

    static bool IsValid(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                        int millisecond = 0);
    static DateTime MinValue();
    static DateTime MaxValue();

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;

    // The same day at midnight.
    DateTime Date() const;

    // Rounded to the nearest millisecond; a result past either end of the range stays at that end,
    // and NaN leaves the value unchanged (both logged).
    DateTime AddSeconds(double seconds) const;
    DateTime AddDays(double days) const;
    DateTime AddMilliseconds(int64_t milliseconds) const;

    // this - earlier, in seconds (negative when `earlier` is later).
    double SecondsSince(const DateTime& earlier) const;

    // "YYYY-MM-DDTHH:MM:SS.mmm"
    std::string ToString() const;
    // Accepts exactly the ToString form with a valid calendar date; anything else gives nullopt.
    static std::optional<DateTime> Parse(std::string_view text);

    auto operator<=>(const DateTime&) const = default;

private:
    explicit DateTime(int64_t milliseconds) : _milliseconds(milliseconds) {}
    struct Civil {
        int year;
        int month;
        int day;
    };
    Civil ToCivil() const;
    int64_t MillisecondOfDay() const;

    // Milliseconds since 0001-01-01T00:00:00.000.
    int64_t _milliseconds = 0;
};

}  // namespace engine
