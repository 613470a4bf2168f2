/*
 * Stores a date-time as one count of milliseconds and converts to calendar fields on demand. The
 * field constructor and Parse go through IsValid before DaysFromCivil turns the date into days;
 * ToCivil runs that arithmetic backwards for the date getters and ToString. Differences work on
 * the plain count. Additions clamp to 0..kMaxMilliseconds, which keeps later conversions inside
 * the supported years.
 */
#include "engine/core/DateTime.h"

#include "engine/core/Log.h"

#include <cmath>
#include <stdexcept>

namespace engine {
namespace {
constexpr int64_t kMsPerDay = 86'400'000;

// Days since 1970-01-01 for a proleptic Gregorian date (H. Hinnant's civil-days algorithm).
constexpr int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Years run from March here, so January and February belong to the year before and the leap
    // day comes last. 2024-02-29 becomes year 2023 with yoe 23, doy 365 and doe 8765, and the
    // result is 19782.
    y -= m <= 2;
    // Integer division truncates toward zero; the shift by 399 makes it round down for negative
    // years.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years hold 146097 days, and 719468 is the distance from 0000-03-01 to 1970-01-01.
    return era * 146097 + doe - 719468;
}

constexpr int64_t kDaysAtMin = DaysFromCivil(1, 1, 1);
// The + 1 counts the whole of the last day, and the - 1 steps back from the midnight after it.
constexpr int64_t kMaxMilliseconds = (DaysFromCivil(9999, 12, 31) - kDaysAtMin + 1) * kMsPerDay - 1;

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must already be 1 to 12, since it indexes the table; IsValid tests it before calling.
int DaysInMonth(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

// Reads `count` decimal digits at `pos`; -1 when any is not a digit.
int Digits(std::string_view text, size_t pos, size_t count) {
    // There is no bounds check on the text: Parse fixes its length at 23 before calling.
    int value = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}
}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    if (!IsValid(year, month, day, hour, minute, second, millisecond))
        throw std::out_of_range(Log::Format("DateTime: {0}-{1}-{2} {3}:{4}:{5}.{6} is not a valid date-time.",
                                            year, month, day, hour, minute, second, millisecond));
    const int64_t days = DaysFromCivil(year, month, day) - kDaysAtMin;
    _milliseconds = days * kMsPerDay + ((int64_t(hour) * 60 + minute) * 60 + second) * 1000 + millisecond;
}

bool DateTime::IsValid(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return false;
    if (day < 1 || day > DaysInMonth(year, month)) return false;
    return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 &&
           millisecond >= 0 && millisecond < 1000;
}

DateTime DateTime::MinValue() { return DateTime(int64_t(0)); }
DateTime DateTime::MaxValue() { return DateTime(kMaxMilliseconds); }

DateTime::Civil DateTime::ToCivil() const {
    // Inverse of DaysFromCivil.
    const int64_t z = _milliseconds / kMsPerDay + kDaysAtMin + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365, so that the last day of a leap year does not
    // spill into the next year.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March = 0. For the first date-time z is 306, so doy is 306 and mp is 10,
    // which gives January and moves the year from 0 to 1.
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const int64_t y = yoe + era * 400 + (m <= 2);
    return {int(y), int(m), int(d)};
}

// The count is never negative, so the remainder is a true time of day.
int64_t DateTime::MillisecondOfDay() const { return _milliseconds % kMsPerDay; }

int DateTime::Year() const { return ToCivil().year; }
int DateTime::Month() const { return ToCivil().month; }
int DateTime::Day() const { return ToCivil().day; }
int DateTime::Hour() const { return int(MillisecondOfDay() / 3'600'000); }
int DateTime::Minute() const { return int(MillisecondOfDay() / 60'000 % 60); }
int DateTime::Second() const { return int(MillisecondOfDay() / 1000 % 60); }
int DateTime::Millisecond() const { return int(MillisecondOfDay() % 1000); }

DateTime DateTime::Date() const { return DateTime(_milliseconds - MillisecondOfDay()); }

DateTime DateTime::AddSeconds(double seconds) const {
    if (std::isnan(seconds)) {
        Log::Warning("DateTime.AddSeconds: NaN seconds added to {0}; the value is left unchanged.", ToString());
        return *this;
    }
    // Every millisecond count in range is below 2^53, so these comparisons are exact.
    const double delta = std::round(seconds * 1000.0);
    // Tested as a double before any cast: an infinite or huge delta stops at one of the two
    // clamps, and only a delta that fits reaches the int64_t conversion.
    const double target = double(_milliseconds) + delta;
    if (target > double(kMaxMilliseconds)) {
        Log::Warning("DateTime.AddSeconds: {0} + {1} s is past the last date-time; kept at the end.", ToString(), seconds);
        return MaxValue();
    }
    if (target < 0.0) {
        Log::Warning("DateTime.AddSeconds: {0} + {1} s is before the first date-time; kept at the start.", ToString(), seconds);
        return MinValue();
    }
    return DateTime(_milliseconds + int64_t(delta));
}

// Rounding, clamping and logging are those of AddSeconds; 0.5 days adds 43200 s.
DateTime DateTime::AddDays(double days) const { return AddSeconds(days * 86400.0); }

DateTime DateTime::AddMilliseconds(int64_t milliseconds) const {
    // Compares with the room left instead of adding first, so an extreme argument cannot overflow.
    // Unlike AddSeconds, it clamps without logging.
    if (milliseconds > kMaxMilliseconds - _milliseconds) return MaxValue();
    if (milliseconds < -_milliseconds) return MinValue();
    return DateTime(_milliseconds + milliseconds);
}

double DateTime::SecondsSince(const DateTime& earlier) const {
    return double(_milliseconds - earlier._milliseconds) / 1000.0;
}

std::string DateTime::ToString() const {
    const Civil c = ToCivil();
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}", c.year, c.month, c.day, Hour(), Minute(),
                       Second(), Millisecond());
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    // YYYY-MM-DDTHH:MM:SS.mmm
    if (text.size() != 23) return std::nullopt;
    if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':' || text[19] != '.')
        return std::nullopt;
    // A -1 from Digits is outside the range of every field, so IsValid rejects stray characters
    // and the throwing constructor gets valid fields only.
    const int year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    const int hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
    const int ms = Digits(text, 20, 3);
    if (!IsValid(year, month, day, hour, minute, second, ms)) return std::nullopt;
    return DateTime(year, month, day, hour, minute, second, ms);
}

}  // namespace engine
