#pragma once
// Float-to-integer conversions that cannot overflow, and the rounding rules balance code uses.
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

// Truncates toward zero; NaN gives 0, values past the int range give its nearest end.
inline int32_t SaturateToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

inline int64_t SaturateToInt64(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (value <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

// Rounds half to even (banker's rounding) on the double value.
inline double RoundHalfToEven(double value) { return std::nearbyint(value); }

// Half-to-even rounding to an int, saturating.
inline int32_t RoundToIntHalfEven(double value) { return SaturateToInt(std::nearbyint(value)); }

inline int32_t SaturatingAdd(int32_t a, int32_t b) {
    int64_t s = int64_t(a) + int64_t(b);
    if (s > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (s < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return int32_t(s);
}

}  // namespace engine
