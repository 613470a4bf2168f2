#include "engine/core/TimeSpan.h"

#include <fmt/format.h>

#include "engine/core/Numeric.h"

namespace engine {

int64_t TimeSpan::WholeSeconds() const { return SaturateToInt64(_totalSeconds); }

int64_t TimeSpan::Days() const { return WholeSeconds() / 86400; }
int TimeSpan::Hours() const { return int((WholeSeconds() / 3600) % 24); }
int TimeSpan::Minutes() const { return int((WholeSeconds() / 60) % 60); }
int TimeSpan::Seconds() const { return int(WholeSeconds() % 60); }

std::string TimeSpan::Format(std::string_view pattern) const {
    const TimeSpan shown = _totalSeconds > 0.0 ? *this : TimeSpan();
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\'') {
            size_t end = pattern.find('\'', i + 1);
            if (end == std::string_view::npos) end = pattern.size();
            out.append(pattern.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        if (c == '\\' && i + 1 < pattern.size()) {
            out.push_back(pattern[i + 1]);
            i += 2;
            continue;
        }
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        int64_t value = 0;
        switch (c) {
            case 'd': value = shown.Days(); break;
            case 'h': value = shown.Hours(); break;
            case 'm': value = shown.Minutes(); break;
            case 's': value = shown.Seconds(); break;
            default:
                out.append(pattern.substr(i, run));
                i += run;
                continue;
        }
        out += run >= 2 ? fmt::format("{:0{}}", value, int(run)) : fmt::format("{}", value);
        i += run;
    }
    return out;
}

}  // namespace engine
