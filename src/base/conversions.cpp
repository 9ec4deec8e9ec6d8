/*
 * Rounds doubles and parses text into whole numbers within 32 bits, and wraps angles, keeping no
 * state between calls.
 */
#include "base/conversions.h"

#include <cmath>

namespace tarnwick {

namespace {

constexpr double Lowest = INT32_MIN;
constexpr double Highest = INT32_MAX;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

double RoundHalfUp(double value) {
    if (!(value == value)) return 0.0;
    if (value <= Lowest) return Lowest;
    // Leaves t at most 2147483646 below, so adding 1 cannot overflow.
    if (value >= Highest) return Highest;
    std::int32_t t = static_cast<std::int32_t>(value);
    // -2.7 truncates to -2, and the negative difference leaves it there.
    if (value - t >= 0.5) t += 1;
    return t;
}

int ParseFieldInteger(const char *text) {
    if (text == nullptr) return 0;
    const char *p = text;
    while (IsBlank(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    // Accumulate in 64 bits and stop growing once past the 32-bit range.
    constexpr std::int64_t Limit = static_cast<std::int64_t>(INT32_MAX) + 1;
    std::int64_t magnitude = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        // Magnitude tops out at 21474836489, so further digits cannot overflow 64 bits.
        if (magnitude <= Limit) magnitude = magnitude * 10 + (*p - '0');
    }
    return SaturateToInt(negative ? -magnitude : magnitude);
}

double ShortWayDegrees(double degrees) {
    double wrapped = std::fmod(degrees + 180.0, 360.0);
    // fmod keeps the dividend's sign: -190 gives -10, then 350, returned as 170; 180 returns -180.
    if (wrapped < 0.0) wrapped += 360.0;
    return wrapped - 180.0;
}

}  // namespace tarnwick
