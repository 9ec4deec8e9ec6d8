#pragma once
// The simulator values the tool checks on every tick: which datarefs, and
// what each should hold for a record, following the documented conversions.
#include <array>
#include <cstddef>

#include "common/units.h"
#include "flight_file.h"

namespace tarnwick::play {

enum class ValueKind { Double, Float, Int };

// One checked value: a scalar dataref, or one element of an array dataref.
struct CheckedDataref {
    const char *name;
    int element;  // -1 for a scalar
    ValueKind kind;
};

constexpr std::size_t kCheckedCount = 24;
extern const std::array<CheckedDataref, kCheckedCount> kCheckedDatarefs;

// Values in the order of kCheckedDatarefs; float and int values held exactly.
using SimulatorValues = std::array<double, kCheckedCount>;

// Indices into SimulatorValues used by the pictures and the plausibility check.
enum CheckedIndex : std::size_t {
    kLatitudeIndex = 0,
    kLongitudeIndex = 1,
    kElevationIndex = 2,
    kAirspeedIndex = 6,
    kFlapRequestIndex = 14
};

// The aircraft's throttle limits, read from the simulator: they scale the
// recorded throttles.
struct ThrottleLimits {
    float forward = 1.0f;
    float reverse = 1.0f;
};

using tarnwick::units::kMetresPerFoot;

// The flap request for a recorded flap detent number.
float FlapDetentRatio(float flaps);
// Truncation toward zero; NaN gives 0, values beyond 32 bits the nearest limit.
int TruncateToInt(double value);
float ScaledThrottle(float throttle, const ThrottleLimits &limits);

// What the simulator should hold after the plug-in applied this record
// (for a simulator of version 8.00 or later).
SimulatorValues ExpectedValues(const RecordedValues &record, const ThrottleLimits &limits);

// Equal as the simulator stores them; two NaNs count as equal.
inline bool SameValue(double expected, double received) {
    // NaN is the only value unequal to itself.
    if (expected != expected || received != received) return expected != expected && received != received;
    return expected == received;
}

}  // namespace tarnwick::play
