#pragma once
// Saturating numeric conversions: values from data files, typed texts and
// host properties never reach an undefined cast.
#include <cstdint>

namespace tarnwick {

// Records a data file holds for each second of flight: playback's pace.
constexpr int RecordsPerSecond = 25;
// Metres in one foot, exactly: records hold feet, the simulator takes metres.
constexpr double MetresPerFoot = 0.3048;
constexpr double RadiansPerDegree = 3.14159265358979323846 / 180.0;

// Truncates toward zero; NaN gives 0 and values beyond 32 bits the nearest limit.
inline int TruncateToInt(double value) {
    if (!(value == value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<int>(value);
}

// The nearest 32-bit value: sums beyond the range stop at its ends.
inline int SaturateToInt(std::int64_t value) {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int>(value);
}

// Positive halves round up, negative values toward zero; NaN gives 0 and
// values beyond 32 bits the range's ends.
double RoundHalfUp(double value);

// An angle in degrees brought into -180 to 180: a turn the short way round.
double ShortWayDegrees(double degrees);

// The integer at the start of text: leading blanks, optional sign, digits; no
// digits gives 0, beyond 32 bits the limit. Null reads as 0.
int ParseFieldInteger(const char *text);

}  // namespace tarnwick
