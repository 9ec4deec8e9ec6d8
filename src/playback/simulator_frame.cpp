#include "playback/simulator_frame.h"

#include <cmath>

#include "base/conversions.h"
#include "data/engine_scalings.h"

namespace tarnwick {

namespace {

// The recorded engine gauges in the units the simulator's engine arrays
// take; all but the fuel flow in single precision.
constexpr float kIttDegreesPerRatio = static_cast<float>(IttDegreesPerRatio);
constexpr float kThrustWrittenPerRecorded = static_cast<float>(ThrustWrittenPerRecorded);
constexpr double kFuelFlowPerRatio = FuelFlowPerRatio;
constexpr float kEgtDegreesPerRatio = static_cast<float>(EgtDegreesPerRatio);
constexpr float kOilTempDegreesPerRatio = static_cast<float>(OilTempDegreesPerRatio);
constexpr float kOilPressurePsiPerRatio = static_cast<float>(OilPressurePsiPerRatio);
// A reverse throttle is recorded as a quarter of its travel.
constexpr double kReverseThrottleScale = 4.0;
constexpr float kChtDegreesPerRatio = static_cast<float>(ChtDegreesPerRatio);
// Between records below this height the altitude keeps between the two
// records: a curve through a touchdown must not dip into the runway.
constexpr double kNearGroundFeet = 200.0;
// The mean earth radius: metres of a degree for the velocity.
constexpr double kEarthRadiusMetres = 6371000.0;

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

// The recorded throttle of a scaled one (the inverse of ScaleThrottle): a
// negative one was a reverse throttle.
float UnscaleThrottle(float written, float forwardLimit, float reverseLimit) {
    if (written < 0.0f)
        return static_cast<float>(static_cast<double>(written) /
                                  (kReverseThrottleScale * -static_cast<double>(reverseLimit)));
    return written / forwardLimit;
}

// The recorded gauges of converted ones (the inverse of ConvertGauges).
EngineGauges UnconvertGauges(const EngineGauges &written) {
    EngineGauges shown = written;
    shown.Itt = written.Itt * kIttDegreesPerRatio;
    shown.Thrust = written.Thrust / kThrustWrittenPerRecorded;
    shown.FuelFlow = static_cast<float>(static_cast<double>(written.FuelFlow) * kFuelFlowPerRatio);
    shown.Egt = written.Egt * kEgtDegreesPerRatio;
    shown.OilTemp = written.OilTemp * kOilTempDegreesPerRatio;
    shown.OilPress = written.OilPress * kOilPressurePsiPerRatio;
    return shown;
}

EngineCelsius CelsiusOf(const EngineGauges &recorded, float chtRatio) {
    return {recorded.Itt, recorded.Egt, chtRatio * kChtDegreesPerRatio, recorded.OilTemp};
}


// A point of a curve between two records and its slope there, per record.
struct CurveValue {
    double Value, Slope;
};

// The cubic Hermite curve from p1 to p2 with tangents m1 and m2 (per record).
CurveValue Hermite(double p1, double p2, double m1, double m2, double u) {
    const double u2 = u * u, u3 = u2 * u;
    return {(2.0 * u3 - 3.0 * u2 + 1.0) * p1 + (u3 - 2.0 * u2 + u) * m1 + (-2.0 * u3 + 3.0 * u2) * p2 + (u3 - u2) * m2,
            (6.0 * u2 - 6.0 * u) * (p1 - p2) + (3.0 * u2 - 4.0 * u + 1.0) * m1 + (3.0 * u2 - 2.0 * u) * m2};
}

// Uniform Catmull-Rom between p1 and p2, with the neighbours p0 and p3.
CurveValue CatmullRom(double p0, double p1, double p2, double p3, double u) {
    return Hermite(p1, p2, 0.5 * (p2 - p0), 0.5 * (p3 - p1), u);
}

// A tangent kept to what leaves the curve monotone between the records
// (Fritsch and Carlson: 0 to 3 times the chord): it never dips below the
// lower record nor stands still while they differ.
double MonotoneTangent(double tangent, double chord) {
    if (chord == 0.0 || tangent * chord <= 0.0) return 0.0;
    const double most = 3.0 * chord;
    return std::fabs(tangent) > std::fabs(most) ? most : tangent;
}

// Catmull-Rom with its tangents kept monotone.
CurveValue MonotoneCatmullRom(double p0, double p1, double p2, double p3, double u) {
    const double chord = p2 - p1;
    return Hermite(p1, p2, MonotoneTangent(0.5 * (p2 - p0), chord), MonotoneTangent(0.5 * (p3 - p1), chord), u);
}

// A record's position as the curve takes it: longitude unwrapped to lie
// within half a turn of the reference, altitude in metres.
struct CurvePoint {
    double Latitude, Longitude, Metres;
};

CurvePoint PointOf(const DataPointValues &record, double referenceLongitude) {
    return {record.Latitude, referenceLongitude + ShortWayDegrees(record.Longitude - referenceLongitude),
            record.Altitude * MetresPerFoot};
}

// At a file's end the curve goes on straight: the missing neighbour mirrors
// the other record.
CurvePoint Mirror(const CurvePoint &at, const CurvePoint &other) {
    return {2.0 * at.Latitude - other.Latitude, 2.0 * at.Longitude - other.Longitude, 2.0 * at.Metres - other.Metres};
}

// Where the curve through the records around puts the aircraft, and how
// fast it moves along it there.
struct CurveAt {
    FramePosition Position;
    FrameVelocity Velocity;
    FrameSlope Slope;
};

CurveAt CurveBetween(const RecordsAround &records, double u) {
    const double reference = records.From->Longitude;
    const CurvePoint p1 = PointOf(*records.From, reference);
    const CurvePoint p2 = PointOf(*records.To, reference);
    const CurvePoint p0 = records.Before != nullptr ? PointOf(*records.Before, reference) : Mirror(p1, p2);
    const CurvePoint p3 = records.After != nullptr ? PointOf(*records.After, reference) : Mirror(p2, p1);
    const CurveValue latitude = CatmullRom(p0.Latitude, p1.Latitude, p2.Latitude, p3.Latitude, u);
    const CurveValue longitude = CatmullRom(p0.Longitude, p1.Longitude, p2.Longitude, p3.Longitude, u);
    // Near the ground the altitude keeps between the two records.
    const bool nearGround = std::fmin(records.From->AltitudeAgl, records.To->AltitudeAgl) < kNearGroundFeet;
    const CurveValue metres = nearGround ? MonotoneCatmullRom(p0.Metres, p1.Metres, p2.Metres, p3.Metres, u)
                                         : CatmullRom(p0.Metres, p1.Metres, p2.Metres, p3.Metres, u);
    CurveAt at{
        {latitude.Value, longitude.Value, metres.Value},
        {},
        {latitude.Slope * RecordsPerSecond, longitude.Slope * RecordsPerSecond, metres.Slope * RecordsPerSecond}};
    if (at.Position.Longitude < -180.0 || at.Position.Longitude >= 180.0)
        at.Position.Longitude = ShortWayDegrees(at.Position.Longitude);
    const double metresPerDegree = kEarthRadiusMetres * RadiansPerDegree;
    const double north = latitude.Slope * metresPerDegree * RecordsPerSecond;
    const double east =
        longitude.Slope * metresPerDegree * std::cos(latitude.Value * RadiansPerDegree) * RecordsPerSecond;
    at.Velocity = {static_cast<float>(east), static_cast<float>(metres.Slope * RecordsPerSecond),
                   static_cast<float>(-north)};
    return at;
}

// An angle on the curve through the records around, each the short way
// round from the one before: a curve whose rate of change runs on smoothly
// through the records, so that the body rates do too.
CurveValue AngleOnCurve(const RecordsAround &records, float DataPointValues::*angle, double u) {
    const double from = records.From->*angle;
    const double to = from + ShortWayDegrees(records.To->*angle - from);
    const double before = records.Before != nullptr ? from - ShortWayDegrees(from - records.Before->*angle)
                                                    : 2.0 * from - to;
    const double after = records.After != nullptr ? to + ShortWayDegrees(records.After->*angle - to) : 2.0 * to - from;
    return CatmullRom(before, from, to, after, u);
}

// The negated deflection as a ratio of the travel on its side; a deflection
// that is not a number takes the down limit.
float CommandFromDeflection(float deflection, float upLimit, float downLimit) {
    const float d = -deflection;
    return d >= 0.0f ? d / upLimit : d / downLimit;
}

// The deflection of a command (the inverse of CommandFromDeflection).
float DeflectionFromCommand(float command, float upLimit, float downLimit) {
    return -(command >= 0.0f ? command * upLimit : command * downLimit);
}

// X-Plane 11 and later show an armed speed brake as this request.
constexpr float kArmedSpeedBrakeRequest = -0.5f;

}  // namespace

SimulatorFrame MakeFrame(const DataPointValues &record, const AircraftLimits &limits, const HostReadings &readings) {
    SimulatorFrame frame;
    frame.Shown = record;
    for (int e = 0; e < EngineSlots; ++e) {
        EngineGauges &shown = frame.Shown.Engine[e];
        shown.Throttle = ScaleThrottle(shown.Throttle, readings.ThrottleMaxForward, readings.ThrottleMaxReverse);
        frame.Engines[e] = ConvertGauges(shown);
        frame.Celsius[e] = CelsiusOf(shown, record.Cht[e]);
    }
    frame.TargetAltitudeFeet = record.Altitude;
    if (readings.AltitudeAboveGround) frame.TargetAltitudeFeet += readings.GroundElevationFeet;
    frame.Position = {record.Latitude, record.Longitude, frame.TargetAltitudeFeet * MetresPerFoot};
    frame.Attitude = {record.Pitch, record.Roll, record.Heading};
    frame.Velocity = {0.0f, 0.0f, 0.0f};  // the curve's (PlaceBetweenRecords)
    frame.Rates = {0.0f, 0.0f, 0.0f};
    frame.Slope = {0.0, 0.0, 0.0};
    frame.Commands.Roll = CommandFromDeflection(record.Aileron, limits.AileronUp, limits.AileronDown);
    frame.Commands.Pitch = CommandFromDeflection(record.Elevator, limits.ElevatorUp, limits.ElevatorDown);
    frame.Commands.Yaw = -record.Rudder / limits.Rudder;
    // Multiplied in double precision, written as a float.
    frame.HeightAboveGroundMetres = static_cast<float>(record.AltitudeAgl * MetresPerFoot);
    frame.FlapDetentRatio = FlapHandleRatio(record.Flaps, limits.Flaps);
    frame.Cockpit = MakeCockpitFrame(record, frame.Commands, limits, frame.Position.ElevationMetres);
    return frame;
}

void PlaceBetweenRecords(SimulatorFrame &frame, const RecordsAround &records, double fraction) {
    const DataPointValues &from = *records.From;
    // The curve ends at the last record: past it, it would bend on beyond.
    const bool atEnd = records.To == records.From;
    const double u = atEnd || fraction < 0.0 ? 0.0 : (fraction > 1.0 ? 1.0 : fraction);
    // The simulator's altitude offset (ground added below version 800) carries over.
    const double offsetMetres = frame.Position.ElevationMetres - from.Altitude * MetresPerFoot;
    const CurveAt at = CurveBetween(records, u);
    frame.Position = at.Position;
    frame.Position.ElevationMetres += offsetMetres;
    frame.Velocity = at.Velocity;
    frame.Slope = at.Slope;
    frame.TargetAltitudeFeet = frame.Position.ElevationMetres / MetresPerFoot;

    const CurveValue pitch = AngleOnCurve(records, &DataPointValues::Pitch, u);
    const CurveValue roll = AngleOnCurve(records, &DataPointValues::Roll, u);
    const CurveValue heading = AngleOnCurve(records, &DataPointValues::Heading, u);
    double wrapped = std::fmod(heading.Value, 360.0);
    if (wrapped < 0.0) wrapped += 360.0;
    frame.Attitude = {static_cast<float>(pitch.Value), static_cast<float>(roll.Value), static_cast<float>(wrapped)};
    frame.Rates = BodyRatesOf(frame.Attitude, pitch.Slope * RecordsPerSecond, roll.Slope * RecordsPerSecond,
                              heading.Slope * RecordsPerSecond);
}

FrameBodyRates BodyRatesOf(const FrameAttitude &attitude, double pitchRate, double rollRate, double headingRate) {
    const double theta = attitude.Pitch * RadiansPerDegree, phi = attitude.Roll * RadiansPerDegree;
    const double roll = rollRate - headingRate * std::sin(theta);
    const double pitch = pitchRate * std::cos(phi) + headingRate * std::cos(theta) * std::sin(phi);
    const double yaw = -pitchRate * std::sin(phi) + headingRate * std::cos(theta) * std::cos(phi);
    return {static_cast<float>(roll), static_cast<float>(pitch), static_cast<float>(yaw)};
}

AttitudeQuaternion QuaternionOf(float pitch, float roll, double localHeading) {
    const double h = RadiansPerDegree / 2.0;
    const double a = h * localHeading, b = h * pitch, c = h * roll;
    const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b), cc = std::cos(c),
                 sc = std::sin(c);
    return {static_cast<float>(ca * cb * cc + sa * sb * sc), static_cast<float>(ca * cb * sc - sa * sb * cc),
            static_cast<float>(ca * sb * cc + sa * cb * sc), static_cast<float>(-ca * sb * sc + sa * cb * cc)};
}

FrameReadBack ReadBackOfFrame(const SimulatorFrame &frame, bool celsius, bool armedSpeedBrakeShown) {
    const DataPointValues &v = frame.Shown;
    FrameReadBack readBack{};
    readBack.Frame = frame;
    readBack.CelsiusTemperatures = celsius;
    readBack.ArmedSpeedBrakeShown = armedSpeedBrakeShown;
    const bool armed = v.SpoilerArm != 0;
    readBack.SpeedBrakeRatio = armed ? 0.0f : v.SpoilerCtrl;
    readBack.SpeedBrakeRequest = armed && armedSpeedBrakeShown ? kArmedSpeedBrakeRequest : readBack.SpeedBrakeRatio;
    readBack.GearDeployment = v.LandingGear;
    readBack.LandingLights = TruncateToInt(v.LandingLight);
    readBack.AutoBrakeSetting = static_cast<int>(v.AutoBrake) - 1;
    readBack.EngineCount = v.EngineCount;
    readBack.Markers[0] = TruncateToInt(v.OverOuterMarker);
    readBack.Markers[1] = TruncateToInt(v.OverMiddleMarker);
    readBack.Markers[2] = TruncateToInt(v.OverInnerMarker);
    return readBack;
}

namespace {

void UnconvertEngines(const FrameReadBack &readBack, const HostReadings &readings, DataPointValues &record) {
    const SimulatorFrame &frame = readBack.Frame;
    for (int e = 0; e < EngineSlots; ++e) {
        EngineGauges &gauges = record.Engine[e];
        gauges = UnconvertGauges(frame.Engines[e]);
        gauges.Throttle =
            UnscaleThrottle(frame.Engines[e].Throttle, readings.ThrottleMaxForward, readings.ThrottleMaxReverse);
        if (!readBack.CelsiusTemperatures) continue;
        gauges.Itt = frame.Celsius[e].Itt;
        gauges.Egt = frame.Celsius[e].Egt;
        record.Cht[e] = frame.Celsius[e].Cht / kChtDegreesPerRatio;
    }
}

void UnconvertSwitchesAndBrakes(const FrameReadBack &readBack, DataPointValues &record) {
    const bool armed = readBack.ArmedSpeedBrakeShown && readBack.SpeedBrakeRequest == kArmedSpeedBrakeRequest;
    record.SpoilerArm = armed ? 1 : 0;
    record.SpoilerCtrl = armed ? 0.0f : readBack.SpeedBrakeRatio;
    record.LandingGear = readBack.GearDeployment;
    record.LandingLight = static_cast<float>(readBack.LandingLights);
    record.AutoBrake = static_cast<std::uint8_t>(readBack.AutoBrakeSetting + 1);
    record.EngineCount = static_cast<std::int16_t>(readBack.EngineCount);
    record.OverOuterMarker = static_cast<float>(readBack.Markers[0]);
    record.OverMiddleMarker = static_cast<float>(readBack.Markers[1]);
    record.OverInnerMarker = static_cast<float>(readBack.Markers[2]);
}

}  // namespace

DataPointValues RecordFromReadBack(const FrameReadBack &readBack, const AircraftLimits &limits,
                                   const HostReadings &readings) {
    const SimulatorFrame &frame = readBack.Frame;
    DataPointValues record = frame.Shown;
    record.Latitude = frame.Position.Latitude;
    record.Longitude = frame.Position.Longitude;
    record.Altitude = frame.Position.ElevationMetres / MetresPerFoot;
    if (readings.AltitudeAboveGround) record.Altitude -= readings.GroundElevationFeet;
    record.ReservedDouble = 0.0;
    record.AltitudeAgl = static_cast<double>(frame.HeightAboveGroundMetres) / MetresPerFoot;
    record.Pitch = frame.Attitude.Pitch;
    record.Roll = frame.Attitude.Roll;
    record.Heading = frame.Attitude.Heading;
    record.Aileron = DeflectionFromCommand(frame.Commands.Roll, limits.AileronUp, limits.AileronDown);
    record.Elevator = DeflectionFromCommand(frame.Commands.Pitch, limits.ElevatorUp, limits.ElevatorDown);
    record.Rudder = -frame.Commands.Yaw * limits.Rudder;
    record.Airspeed = frame.Shown.IndicatedAirspeed;
    record.Flaps = FlapAngleAtHandle(frame.FlapDetentRatio, limits.Flaps);
    UnconvertEngines(readBack, readings, record);
    UnconvertSwitchesAndBrakes(readBack, record);
    return record;
}

}  // namespace tarnwick
