/*
 * Splits a span of seconds into components and prints them. Every component derives from
 * WholeSeconds, so they share its truncation and clamping, and Countdown picks one of two patterns
 * for Format.
 */
#include "engine/core/TimeSpan.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/DateTime.h"

namespace engine {

TimeSpan TimeSpan::Between(const DateTime& earlier, const DateTime& later) {
    return TimeSpan(later.SecondsSince(earlier));
}

int64_t TimeSpan::WholeSeconds() const {
    // NaN and out-of-range values are handled before the cast, which would be undefined for them.
    // In range, -1.5 gives -1.
    if (std::isnan(_seconds)) return 0;
    // 2^63 is exactly representable; anything at or past it stays at the ends.
    constexpr double limit = 9223372036854775808.0;
    if (_seconds >= limit) return std::numeric_limits<int64_t>::max();
    if (_seconds <= -limit) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(std::trunc(_seconds));
}

int64_t TimeSpan::Days() const { return WholeSeconds() / 86400; }
// The remainder drops whole days: 90000 seconds is 25 hours, so Days is 1 and Hours is 1.
int TimeSpan::Hours() const { return int(WholeSeconds() / 3600 % 24); }
int TimeSpan::Minutes() const { return int(WholeSeconds() / 60 % 60); }
int TimeSpan::Seconds() const { return int(WholeSeconds() % 60); }

std::string TimeSpan::Format(std::string_view pattern) const {
    // NaN fails this comparison too, so it prints as zeros.
    const TimeSpan shown = _seconds > 0 ? *this : TimeSpan();
    auto two = [](int64_t v) {
        char buf[24];
        // Two digits is a minimum width; 120 days prints as 120.
        std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(v));
        return std::string(buf);
    };
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        bool pair = i + 1 < pattern.size() && pattern[i + 1] == c;
        if (c == '\'') {
            size_t end = pattern.find('\'', i + 1);
            // An unclosed quote copies the rest of the pattern.
            if (end == std::string_view::npos) end = pattern.size();
            out.append(pattern.substr(i + 1, end - i - 1));
            i = end;
        } else if (c == '\\' && i + 1 < pattern.size()) {
            out.push_back(pattern[++i]);
        } else if (pair && (c == 'd' || c == 'h' || c == 'm' || c == 's')) {
            int64_t v = c == 'd' ? shown.Days() : c == 'h' ? shown.Hours() : c == 'm' ? shown.Minutes() : shown.Seconds();
            out += two(v);
            // Skips the second letter of the pair; in "hhh" the third is then copied as text.
            ++i;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string TimeSpan::Countdown() const {
    // 18420 seconds has hours 5 and minutes 307 % 60 = 7, so it takes the first form; 429 seconds
    // has hours 0 and takes the second.
    return Hours() > 0 ? Format("hh'h 'mm") + "m" : Format("mm'm 'ss") + "s";
}

}  // namespace engine
