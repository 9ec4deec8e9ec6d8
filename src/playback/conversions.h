#pragma once
// Safe numeric conversions for values that come from data files.
#include <cstdint>

namespace tarnwick {

// Truncates toward zero; NaN gives 0 and values beyond 32 bits the nearest limit,
// where a plain cast would be undefined.
inline int TruncateToInt(double value) {
    if (!(value == value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<int>(value);
}

}  // namespace tarnwick
