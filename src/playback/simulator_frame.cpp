#include "playback/simulator_frame.h"

#include "base/conversions.h"

namespace tarnwick {

namespace {

// The recorded engine gauges in the units the simulator's engine arrays take.
constexpr float kIttDegreesPerRatio = 750.0f;        // inter-turbine temperature: degrees per ratio
constexpr float kThrustWrittenPerRecorded = 4.0f;     // thrust: the simulator takes four times the record
constexpr double kFuelFlowPerRatio = 12000.0;        // fuel flow: recorded units per ratio (double precision)
constexpr float kEgtDegreesPerRatio = 600.0f;        // exhaust gas temperature: degrees per ratio
constexpr float kOilTempDegreesPerRatio = 150.0f;    // oil temperature: degrees per ratio
constexpr float kOilPressurePsiPerRatio = 300.0f;    // oil pressure: psi per ratio
// A reverse throttle is recorded as a quarter of its travel.
constexpr double kReverseThrottleScale = 4.0;

// A negative (reverse) throttle in double precision, any other in single:
// the rounding the data windows' throttle texts pin
// (DataWindowsTest.FieldsShowTheDecodedRecordWithSixDecimals).
float ScaleThrottle(float throttle, float forwardLimit, float reverseLimit) {
    if (throttle < 0.0f)
        return static_cast<float>(static_cast<double>(throttle) * kReverseThrottleScale *
                                  -static_cast<double>(reverseLimit));
    return throttle * forwardLimit;
}

EngineGauges ConvertGauges(const EngineGauges &shown) {
    EngineGauges written = shown;
    written.Itt = shown.Itt / kIttDegreesPerRatio;
    written.Thrust = shown.Thrust * kThrustWrittenPerRecorded;
    written.FuelFlow = static_cast<float>(static_cast<double>(shown.FuelFlow) / kFuelFlowPerRatio);
    written.Egt = shown.Egt / kEgtDegreesPerRatio;
    written.OilTemp = shown.OilTemp / kOilTempDegreesPerRatio;
    written.OilPress = shown.OilPress / kOilPressurePsiPerRatio;
    return written;
}

// The negated deflection as a ratio of the travel on its side; a deflection
// that is not a number takes the down limit.
float CommandFromDeflection(float deflection, float upLimit, float downLimit) {
    const float d = -deflection;
    return d >= 0.0f ? d / upLimit : d / downLimit;
}

}  // namespace

SimulatorFrame MakeFrame(const DataPointValues &record, const AircraftLimits &limits,
                         const HostReadings &readings) {
    SimulatorFrame frame;
    frame.Shown = record;
    for (int e = 0; e < EngineSlots; ++e) {
        EngineGauges &shown = frame.Shown.Engine[e];
        shown.Throttle = ScaleThrottle(shown.Throttle, readings.ThrottleMaxForward, readings.ThrottleMaxReverse);
        frame.Engines[e] = ConvertGauges(shown);
    }
    frame.TargetAltitudeFeet = record.Altitude;
    if (readings.AltitudeAboveGround) frame.TargetAltitudeFeet += readings.GroundElevationFeet;
    frame.Position = {record.Latitude, record.Longitude, frame.TargetAltitudeFeet * MetresPerFoot};
    frame.Attitude = {record.Pitch, record.Roll, record.Heading};
    frame.Commands.Roll = CommandFromDeflection(record.Aileron, limits.AileronUp, limits.AileronDown);
    frame.Commands.Pitch = CommandFromDeflection(record.Elevator, limits.ElevatorUp, limits.ElevatorDown);
    frame.Commands.Yaw = -record.Rudder / limits.Rudder;
    // Multiplied in double precision, written as a float.
    frame.HeightAboveGroundMetres = static_cast<float>(record.AltitudeAgl * MetresPerFoot);
    frame.FlapDetentRatio = FlapDetentRatio(record.Flaps);
    return frame;
}

// tools/play keeps a table of its own on purpose: its checks stay
// independent of the plug-in's code.
float FlapDetentRatio(float flaps) {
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

}  // namespace tarnwick
