/*
 * Turns one decoded flight record into the numbers the simulator should hold after it is applied.
 * The dataref table and the array filled by ExpectedValues are matched by position alone, so a row
 * and the put that fills it must be added, removed or moved together. Unit, detent and throttle
 * conversions go through the constants and helpers, and each result is widened to double so that
 * one array can hold double, float and int values.
 */
#include "simulator_values.h"

#include <cmath>
#include <cstdint>

namespace tarnwick::play {

// Row order is also fixed by CheckedIndex in the header: latitude 0, longitude 1, elevation 2,
// airspeed 6.
const std::array<CheckedDataref, kCheckedCount> kCheckedDatarefs = {{
    {"sim/flightmodel/position/latitude", -1, ValueKind::Double},
    {"sim/flightmodel/position/longitude", -1, ValueKind::Double},
    {"sim/flightmodel/position/elevation", -1, ValueKind::Double},
    {"sim/flightmodel/position/theta", -1, ValueKind::Float},
    {"sim/flightmodel/position/phi", -1, ValueKind::Float},
    {"sim/flightmodel/position/psi", -1, ValueKind::Float},
    {"sim/flightmodel/position/indicated_airspeed", -1, ValueKind::Float},
    {"sim/cockpit/switches/gear_handle_status", -1, ValueKind::Int},
    {"sim/aircraft/parts/acf_gear_deploy", 0, ValueKind::Float},
    {"sim/aircraft/parts/acf_gear_deploy", 1, ValueKind::Float},
    {"sim/aircraft/parts/acf_gear_deploy", 2, ValueKind::Float},
    {"sim/aircraft/parts/acf_gear_deploy", 3, ValueKind::Float},
    {"sim/aircraft/parts/acf_gear_deploy", 4, ValueKind::Float},
    {"sim/aircraft/parts/acf_gear_deploy", 5, ValueKind::Float},
    {"sim/flightmodel/controls/flaprqst", -1, ValueKind::Float},
    {"sim/flightmodel/controls/flaprat", -1, ValueKind::Float},
    {"sim/flightmodel/engine/ENGN_thro", 0, ValueKind::Float},
    {"sim/flightmodel/engine/ENGN_thro", 1, ValueKind::Float},
    {"sim/flightmodel/engine/ENGN_thro", 2, ValueKind::Float},
    {"sim/flightmodel/engine/ENGN_thro", 3, ValueKind::Float},
    {"sim/flightmodel/engine/ENGN_N1_", 0, ValueKind::Float},
    {"sim/flightmodel/engine/ENGN_N1_", 1, ValueKind::Float},
    {"sim/flightmodel/engine/ENGN_N1_", 2, ValueKind::Float},
    {"sim/flightmodel/engine/ENGN_N1_", 3, ValueKind::Float},
}};

float FlapDetentRatio(float flaps) {
    // A fraction is dropped first, so 15.7 counts as detent 15 and gives 0.375. A number that is
    // no listed detent, such as 4 or -1, asks for full flaps.
    switch (TruncateToInt(flaps)) {
    case 0: return 0.0f;
    case 1: return 0.025f;
    case 2: return 0.05f;
    case 5: return 0.125f;
    case 10: return 0.25f;
    case 15: return 0.375f;
    case 20: return 0.5f;
    case 25: return 0.625f;
    case 30: return 0.75f;
    default: return 1.0f;
    }
}

int TruncateToInt(double value) {
    // NaN compares false with both limits below and would reach the cast, which is undefined for
    // it.
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<int>(value);
}

// Reverse throttles are scaled by four times the reverse limit, computed in
// double; forward ones by the forward limit in single precision.
float ScaledThrottle(float throttle, const ThrottleLimits &limits) {
    // The minus sign turns reverse into a positive result: -0.25 with a reverse limit of 1.0 gives
    // 1.0.
    if (throttle < 0)
        return static_cast<float>(static_cast<double>(throttle) * 4.0 * -static_cast<double>(limits.reverse));
    return throttle * limits.forward;
}

SimulatorValues ExpectedValues(const RecordedValues &record, const ThrottleLimits &limits) {
    SimulatorValues values{};
    std::size_t at = 0;
    // Operator [] does not check the index, so the puts must total kCheckedCount: 16 up to the
    // flap ratio, then the throttles and N1 values.
    const auto put = [&](double value) { values[at++] = value; };
    put(record.latitude);
    put(record.longitude);
    put(record.altitudeFeet * kMetresPerFoot);
    put(record.pitch);
    put(record.roll);
    put(record.heading);
    put(record.indicatedAirspeed);  // replaces the airspeed written before it
    // A gear value of 0.6 gives a handle of 0, while the six deployment slots keep 0.6.
    put(TruncateToInt(record.landingGear));
    for (int gear = 0; gear < 6; ++gear) put(record.landingGear);
    put(FlapDetentRatio(record.flaps));
    put(record.flapRatio);  // replaces the detent ratio written before it
    for (float throttle : record.throttle) put(ScaledThrottle(throttle, limits));
    for (float n1 : record.n1) put(n1);
    return values;
}


}  // namespace tarnwick::play
