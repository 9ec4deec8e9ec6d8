/*
 * Turns a record, its control commands and the aircraft's limits into the values a cockpit shows,
 * and turns several of those values back. MakeCockpitFrame is the forward path: it calls the small
 * converters below and returns the filled frame. The flap functions stand apart from it, since the
 * frame carries no flap value. Nothing here keeps state, so a result depends on the arguments
 * alone. A value that is not a number passes through the clamps instead of turning into a
 * plausible deflection.
 */
#include "playback/cockpit_frame.h"

#include <cmath>

#include "base/conversions.h"

namespace tarnwick {

namespace {

constexpr float kSecondsPerMinute = 60.0f;
// The fixed flap table's ratios are the angle over this.
constexpr float kFixedTableFullFlap = 40.0f;
constexpr double kMetresPerSecondPerKnot = 1852.0 / 3600.0;
// The standard atmosphere's troposphere: density ratio (1 - k h)^n below
// kTropopause, then falling off by e every kScaleHeight metres.
constexpr double kLapseFactor = 2.25577e-5;
constexpr double kDensityExponent = 4.25588;
constexpr double kTropopauseMetres = 11000.0;
// The value the troposphere formula reaches at 11000 m: (1 - 0.2481)^4.25588 is about 0.2971. Both
// formulas must agree there, or the airspeed would jump as the aircraft climbs through that
// height.
constexpr double kDensityAtTropopause = 0.297076;
constexpr double kScaleHeightMetres = 6341.62;

// Between low and high; not a number stays so.
float Within(float value, float low, float high) { return value < low ? low : (value > high ? high : value); }

// Air density over sea level's in the standard atmosphere.
double DensityRatio(double elevationMetres) {
    if (elevationMetres < kTropopauseMetres)
        return std::pow(1.0 - kLapseFactor * std::fmax(elevationMetres, -1000.0), kDensityExponent);
    return kDensityAtTropopause * std::exp(-(elevationMetres - kTropopauseMetres) / kScaleHeightMetres);
}

// The nearest detent's number (the lower of two as near), 0 up to detents.Count.
int NearestDetent(float flaps, const FlapDetents &detents, int count) {
    int nearest = 0;
    float distance = std::fabs(flaps - detents.Angles[0]);
    for (int k = 1; k <= count; ++k) {
        const float d = std::fabs(flaps - detents.Angles[k]);
        // Strictly less keeps the lower detent on a tie: with angles 0, 10 and 20, flaps 15 is 5
        // from both 10 and 20 and gives 1.
        if (d < distance) {
            distance = d;
            nearest = k;
        }
    }
    return nearest;
}

}  // namespace

// tools/play keeps a table of its own on purpose: its checks stay
// independent of the plug-in's code.
float FlapDetentRatio(float flaps) {
    // Must come before the switch: TruncateToInt turns not a number into 0, which would read as
    // flaps up.
    if (flaps != flaps) return 1.0f;  // not a number: no detent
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

float YokeRatio(float command) { return Within(command, -1.0f, 1.0f); }

// Both travels are positive amounts: with 20 up and 15 down, -30 becomes -20 and 18 becomes 15.
float WithinTravel(float degrees, float up, float down) { return Within(degrees, -up, down); }

float OppositeAileron(float yokeRoll, const AircraftLimits &limits) {
    return yokeRoll >= 0.0f ? yokeRoll * limits.AileronDown : yokeRoll * limits.AileronUp;
}

// The signs mirror OppositeAileron: with 20 up and 15 down, a yoke roll of 0.5 gives -10 here and
// 7.5 on the other side.
float AileronFromYokeRoll(float yokeRoll, const AircraftLimits &limits) {
    return yokeRoll >= 0.0f ? -yokeRoll * limits.AileronUp : -yokeRoll * limits.AileronDown;
}

float FlapHandleRatio(float flaps, const FlapDetents &detents) {
    if (detents.Count <= 0) return FlapDetentRatio(flaps);
    if (flaps != flaps) return flaps;  // not a number: no detent
    // Angles has room for MaxFlapDetents beyond up, so a larger published count would index past
    // its end. With angles 0, 10, 20 and 40, flaps 22 picks detent 2 of 3, a ratio of 0.667.
    const int count = detents.Count < MaxFlapDetents ? detents.Count : MaxFlapDetents;
    return static_cast<float>(NearestDetent(flaps, detents, count)) / static_cast<float>(count);
}

float FlapAngleAtHandle(float handle, const FlapDetents &detents) {
    if (detents.Count <= 0 || handle != handle) return handle * kFixedTableFullFlap;
    const int count = detents.Count < MaxFlapDetents ? detents.Count : MaxFlapDetents;
    // Clamping first keeps k within 0 to count. Rounding recovers the detent from an inexact
    // ratio: 0.667 of 3 detents is 2.001, so k is 2.
    const int k = static_cast<int>(std::lround(Within(handle, 0.0f, 1.0f) * static_cast<float>(count)));
    return detents.Angles[k];
}

float FeetPerMinute(float metresPerSecond) {
    return static_cast<float>(static_cast<double>(metresPerSecond) / MetresPerFoot * kSecondsPerMinute);
}

float MetresPerSecond(float feetPerMinute) {
    return static_cast<float>(static_cast<double>(feetPerMinute) / kSecondsPerMinute * MetresPerFoot);
}

// Thinner air needs more true speed for the same reading: 250 knots is 128.6 m/s, and at 11000 m,
// divided by the root of 0.2971, about 236 m/s.
float TrueAirspeedFromIndicated(float knots, double elevationMetres) {
    return static_cast<float>(knots * kMetresPerSecondPerKnot / std::sqrt(DensityRatio(elevationMetres)));
}

float IndicatedFromTrueAirspeed(float metresPerSecond, double elevationMetres) {
    return static_cast<float>(metresPerSecond * std::sqrt(DensityRatio(elevationMetres)) / kMetresPerSecondPerKnot);
}

CockpitFrame MakeCockpitFrame(const DataPointValues &record, const ControlCommands &commands,
                              const AircraftLimits &limits, double elevationMetres) {
    // The frame's fields have no defaults, so each one has to be assigned before the return.
    CockpitFrame cockpit;
    cockpit.YokePitch = YokeRatio(commands.Pitch);
    cockpit.YokeRoll = YokeRatio(commands.Roll);
    cockpit.YokeHeading = YokeRatio(commands.Yaw);
    cockpit.RightAileron = WithinTravel(record.Aileron, limits.AileronUp, limits.AileronDown);
    // Needs YokeRoll set above; as that is already within -1 to 1, the result stays within the
    // aileron's travel without a clamp.
    cockpit.LeftAileron = OppositeAileron(cockpit.YokeRoll, limits);
    cockpit.Elevator = WithinTravel(record.Elevator, limits.ElevatorUp, limits.ElevatorDown);
    cockpit.Rudder = WithinTravel(record.Rudder, limits.Rudder, limits.Rudder);
    cockpit.LeftSpoiler = Within(record.LeftSpoiler, 0.0f, limits.SpoilerUp);
    cockpit.RightSpoiler = Within(record.RightSpoiler, 0.0f, limits.SpoilerUp);
    for (int e = 0; e < EngineSlots; ++e)
        cockpit.PropMode[e] = record.Engine[e].Throttle < 0.0f ? PropModeReverse : PropModeNormal;
    cockpit.VerticalSpeedFpm = FeetPerMinute(record.Vvi);
    cockpit.TrueAirspeed = TrueAirspeedFromIndicated(record.IndicatedAirspeed, elevationMetres);
    return cockpit;
}

}  // namespace tarnwick
