#include "playback/simulator_writer.h"

#include <XPLMDataAccess.h>
#include <XPLMGraphics.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/conversions.h"
#include "host/dataref_catalogue.h"
#include "host/host_facts.h"
#include "playback/cockpit_writer.h"
#include "playback/simulator_frame.h"

namespace tarnwick {

namespace {

constexpr int kEngineArraySize = 8;
constexpr int kNormalForceSize = 73;
constexpr int kGearArrayMax = 73;
constexpr int kSwitchCount = RefLastSwitch - RefFirstSwitch + 1;

bool AircraftHeld = false;

// From X-Plane 11 on, a dataref that simulator lacks or makes read-only has
// a null handle and gets no write; below, every handle is written as found.
bool Skipped(XPLMDataRef ref) { return ref == nullptr && IsXPlane11OrLater(); }

// A value that is not a number, or infinite, never reaches the simulator:
// that dataref (or array element) keeps the value it has.
bool IsFinite(double value) { return std::isfinite(value); }

void WriteFloat(XPLMDataRef ref, float value) {
    if (IsFinite(value) && !Skipped(ref)) XPLMSetDataf(ref, value);
}

void WriteDouble(XPLMDataRef ref, double value) {
    if (IsFinite(value) && !Skipped(ref)) XPLMSetDatad(ref, value);
}

void WriteInt(XPLMDataRef ref, int value) {
    if (!Skipped(ref)) XPLMSetDatai(ref, value);
}

// True when every one of count floats is finite: none has the all-ones
// exponent of infinities and NaNs (one pass of bit tests, no branches).
bool AllFinite(const float *values, int count) {
    std::uint32_t infiniteOrNan = 0;
    for (int i = 0; i < count; ++i) {
        std::uint32_t bits;
        std::memcpy(&bits, &values[i], sizeof bits);
        infiniteOrNan |= static_cast<std::uint32_t>((bits & 0x7f800000u) == 0x7f800000u);
    }
    return infiniteOrNan == 0;
}

// Writes count floats from element 0 (count at most kNormalForceSize).
void WriteFloatArray(XPLMDataRef ref, float *values, int count) {
    if (Skipped(ref)) return;
    if (!AllFinite(values, count)) {
        float held[kNormalForceSize] = {};
        XPLMGetDatavf(ref, held, 0, count);
        for (int i = 0; i < count; ++i)
            if (!IsFinite(values[i])) values[i] = held[i];
    }
    XPLMSetDatavf(ref, values, 0, count);
}

// The engine gauge arrays in writing order; thrust's handle depends on the
// engine type and is chosen when written.
struct EngineArray {
    int Ref;
    float EngineGauges::*Gauge;
};

const EngineArray kGaugeArrays[] = {
    {RefN1, &EngineGauges::N1},
    {RefN2, &EngineGauges::N2},
    {RefEpr, &EngineGauges::Epr},
    {RefItt, &EngineGauges::Itt},
    {RefThrust, &EngineGauges::Thrust},
    {RefFuelFlow, &EngineGauges::FuelFlow},
    {RefEgt, &EngineGauges::Egt},
    {RefOilTemp, &EngineGauges::OilTemp},
    {RefOilPress, &EngineGauges::OilPress},
    {RefThrottle, &EngineGauges::Throttle},
};

// Per-engine float fields after the gauges, in writing order.
struct PerEngineArray {
    int Ref;
    const float *Values;  // four engines
};

// Writes the four engines' values as elements 0 to 3 of 8, the rest 0.
void WriteFloats8(XPLMDataRef ref, const float *fourValues) {
    float values[kEngineArraySize] = {fourValues[0], fourValues[1], fourValues[2], fourValues[3], 0, 0, 0, 0};
    WriteFloatArray(ref, values, kEngineArraySize);
}

void WriteInts(XPLMDataRef ref, const std::int32_t *values, int given, int size) {
    if (Skipped(ref)) return;
    int out[kEngineArraySize] = {};
    for (int i = 0; i < given; ++i) out[i] = values[i];
    XPLMSetDatavi(ref, out, 0, size);
}

// Both thrust handles are the one name: the engine type changes nothing
// written (StepTest.OneStepMakesTheWriterCallsInOrder pins the name).
XPLMDataRef ThrustHandle(std::uint8_t engineType) {
    const DatarefHandles &refs = Datarefs();
    return refs.Output[engineType != 0 ? RefThrustSecond : RefThrust];
}

void WriteEngineGauges(const SimulatorFrame &frame) {
    const DatarefHandles &refs = Datarefs();
    const DataPointValues &v = frame.Shown;
    for (const EngineArray &array : kGaugeArrays) {
        float four[EngineSlots];
        for (int e = 0; e < EngineSlots; ++e) four[e] = frame.Engines[e].*array.Gauge;
        WriteFloats8(array.Ref == RefThrust ? ThrustHandle(v.EngineType) : refs.Output[array.Ref], four);
    }
    float engineSpeed[EngineSlots], propSpeed[EngineSlots];
    for (int e = 0; e < EngineSlots; ++e) {
        engineSpeed[e] = v.Tach[e].EngineSpeed;
        propSpeed[e] = v.Tach[e].PropSpeed;
    }
    const PerEngineArray perEngine[] = {
        {RefEngineSpeed, engineSpeed},
        {RefPropSpeed, propSpeed},
        {RefCht, v.Cht},
        {RefBatteryAmps, v.BatteryAmps},
        {RefBatteryVolts, v.BatteryVolts},
        {RefGeneratorAmps, v.GeneratorAmps},
        {RefManifoldPressure, v.ManifoldPressure},
        {RefMixture, v.Mixture},
        {RefTorque, v.Torque},
        {RefEngineHeat, v.EngineHeat},
        {RefCowlFlaps, v.CowlFlaps},
        {RefPropPitch, v.PropPitch},
    };
    for (const PerEngineArray &array : perEngine) WriteFloats8(refs.Output[array.Ref], array.Values);
}

void WriteSwitchArrays(const SimulatorFrame &frame) {
    const DatarefHandles &refs = Datarefs();
    const DataPointValues &v = frame.Shown;
    WriteInts(refs.Output[RefGeneratorOn], v.GeneratorOn, 4, kEngineArraySize);
    WriteInts(refs.Output[RefInverterOn], v.InverterOn, 2, 2);
    WriteInts(refs.Output[RefIgnitersOn], v.IgnitersOn, 4, kEngineArraySize);
    WriteInts(refs.Output[RefFuelPumpOn], v.FuelPumpOn, 4, kEngineArraySize);
}

// The 36 single switches in record order; their handles follow in the same order.
std::int32_t DataPointValues::*const kSwitches[] = {
    &DataPointValues::PitotHeatOn,
    &DataPointValues::AntiIceOn,
    &DataPointValues::AntiIcePropHeat,
    &DataPointValues::BatteryOn,
    &DataPointValues::AvionicsOn,
    &DataPointValues::BeaconLightsOn,
    &DataPointValues::NavLightsOn,
    &DataPointValues::StrobeLightsOn,
    &DataPointValues::TaxiLightOn,
    &DataPointValues::FuelTankSelector,
    &DataPointValues::AutoFeatherMode,
    &DataPointValues::YawDamperOn,
    &DataPointValues::PropSyncOn,
    &DataPointValues::HsiSelector,
    &DataPointValues::RmiSelector,
    &DataPointValues::RmiLeftVorAdfSelector,
    &DataPointValues::RmiRightVorAdfSelector,
    &DataPointValues::EfisDme1Selector,
    &DataPointValues::EfisDme2Selector,
    &DataPointValues::ParachuteOn,
    &DataPointValues::JatoOn,
    &DataPointValues::ArrestingGear,
    &DataPointValues::DumpingFuel,
    &DataPointValues::EfisMapMode,
    &DataPointValues::EfisMapRangeSelector,
    &DataPointValues::EcamMode,
    &DataPointValues::EfisShowsWeather,
    &DataPointValues::EfisShowsTcas,
    &DataPointValues::EfisShowsAirports,
    &DataPointValues::EfisShowsWaypoints,
    &DataPointValues::EfisShowsVors,
    &DataPointValues::EfisShowsNdbs,
    &DataPointValues::ApuSwitch,
    &DataPointValues::ApuRunning,
    &DataPointValues::BleedAirOn,
    &DataPointValues::BleedAirMode,
};
static_assert(sizeof kSwitches / sizeof kSwitches[0] == kSwitchCount, "one member per switch dataref");

void WriteSwitches(const SimulatorFrame &frame) {
    const DatarefHandles &refs = Datarefs();
    for (int i = 0; i < kSwitchCount; ++i) WriteInt(refs.Output[RefFirstSwitch + i], frame.Shown.*kSwitches[i]);
}

// A record value written as a float through the handle at Ref of one of
// the catalogue's handle arrays.
struct FloatWrite {
    int Ref;
    float DataPointValues::*Value;
};

template <int N, int Count>
void WriteFloats(XPLMDataRef const (&handles)[N], const FloatWrite (&writes)[Count], const DataPointValues &v) {
    for (const FloatWrite &write : writes) WriteFloat(handles[write.Ref], v.*write.Value);
}

const FloatWrite kWeights[] = {
    {RefFixedMass, &DataPointValues::FixedMass},       {RefFuelMass1, &DataPointValues::FuelMass1},
    {RefFuelMass2, &DataPointValues::FuelMass2},       {RefFuelMass3, &DataPointValues::FuelMass3},
    {RefJettisonMass, &DataPointValues::JettisonMass},
};

void WriteWeights(const SimulatorFrame &frame) { WriteFloats(Datarefs().Output, kWeights, frame.Shown); }

// A point this far north of the aircraft shows which way north lies in the local frame.
constexpr double kNorthwardDegrees = 1e-4;
constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;

// The grid convergence at a point: the angle from the local frame's -z axis
// to north there, degrees clockwise (0 at the frame's origin).
double GridConvergence(const FramePosition &p, double x, double z) {
    double northX = 0.0, northY = 0.0, northZ = 0.0;
    XPLMWorldToLocal(p.Latitude + kNorthwardDegrees, p.Longitude, p.ElevationMetres, &northX, &northY, &northZ);
    const double east = northX - x, north = z - northZ;
    if (!IsFinite(east) || !IsFinite(north) || (east == 0.0 && north == 0.0)) return 0.0;
    return std::atan2(east, north) * kDegreesPerRadian;
}

// The velocity in the simulator's local frame: where the curve's slope
// takes the aircraft in a short time, converted as the position is, so that
// the flight model flying on by it stays on the curve wherever the frame's
// origin lies. None (the frame's own) where the slope cannot be converted.
FrameVelocity LocalVelocity(const SimulatorFrame &frame, double x, double y, double z) {
    constexpr double kAheadSeconds = 0.1;
    const FramePosition &p = frame.Position;
    const FrameSlope &slope = frame.Slope;
    const double latitude = p.Latitude + slope.Latitude * kAheadSeconds;
    const double longitude = p.Longitude + slope.Longitude * kAheadSeconds;
    const double metres = p.ElevationMetres + slope.ElevationMetres * kAheadSeconds;
    if (!IsFinite(latitude) || !IsFinite(longitude) || !IsFinite(metres)) return frame.Velocity;
    double aheadX = 0.0, aheadY = 0.0, aheadZ = 0.0;
    XPLMWorldToLocal(latitude, longitude, metres, &aheadX, &aheadY, &aheadZ);
    return {static_cast<float>((aheadX - x) / kAheadSeconds), static_cast<float>((aheadY - y) / kAheadSeconds),
            static_cast<float>((aheadZ - z) / kAheadSeconds)};
}

// Where the position puts the aircraft in the simulator's local frame, as
// X-Plane 11 and later go on from it.
struct LocalState {
    double Convergence;      // grid convergence, degrees (0 below X-Plane 11)
    FrameVelocity Velocity;  // the frame's own below X-Plane 11 and where the position cannot be converted
};

// Writes the position; returns what the local frame makes of it.
LocalState WritePosition(const SimulatorFrame &frame) {
    const DatarefHandles &refs = Datarefs();
    const FramePosition &p = frame.Position;
    // The local position needs all three: without them it is not converted.
    const bool convertible = IsFinite(p.Latitude) && IsFinite(p.Longitude) && IsFinite(p.ElevationMetres);
    double x = 0.0, y = 0.0, z = 0.0;
    if (convertible) XPLMWorldToLocal(p.Latitude, p.Longitude, p.ElevationMetres, &x, &y, &z);
    WriteDouble(refs.Flight[FlightLatitude], p.Latitude);
    WriteDouble(refs.Flight[FlightLongitude], p.Longitude);
    WriteDouble(refs.Flight[FlightElevation], p.ElevationMetres);
    if (!convertible) return {0.0, frame.Velocity};
    WriteDouble(refs.Flight[FlightLocalX], x);
    WriteDouble(refs.Flight[FlightLocalY], y);
    WriteDouble(refs.Flight[FlightLocalZ], z);
    if (!IsXPlane11OrLater()) return {0.0, frame.Velocity};
    return {GridConvergence(p, x, z), LocalVelocity(frame, x, y, z)};
}

// psi is measured in the local frame: the true heading plus the grid convergence.
double LocalHeading(const SimulatorFrame &frame, double convergence) {
    double heading = static_cast<double>(frame.Attitude.Heading) + convergence;
    if (heading < 0.0) heading += 360.0;
    if (heading >= 360.0) heading -= 360.0;
    return heading;
}

void WriteAttitudeAndControls(const SimulatorFrame &frame, double convergence) {
    const DatarefHandles &refs = Datarefs();
    WriteFloat(refs.Flight[FlightTheta], frame.Attitude.Pitch);
    WriteFloat(refs.Flight[FlightPhi], frame.Attitude.Roll);
    // Below X-Plane 11 the heading as recorded (convergence 0 there).
    WriteFloat(refs.Flight[FlightPsi],
               convergence == 0.0 ? frame.Attitude.Heading : static_cast<float>(LocalHeading(frame, convergence)));
    WriteFloat(refs.Flight[FlightJoystickPitch], frame.Commands.Pitch);
    WriteFloat(refs.Flight[FlightJoystickRoll], frame.Commands.Roll);
    WriteFloat(refs.Flight[FlightJoystickHeading], frame.Commands.Yaw);
}

// The gear deployment window of each simulator version: elements read and
// written back, and the elements set.
struct GearWindow {
    int Count, First, Last;
};

GearWindow GearWindowForVersion() {
    if (SimulatorVersion() >= 800) return {10, 0, 5};
    if (SimulatorVersion() >= 700) return {73, 67, 72};
    return {57, 52, 56};
}

void WriteSpeedBrakeAndBrakes(const SimulatorFrame &frame) {
    const DatarefHandles &refs = Datarefs();
    const DataPointValues &v = frame.Shown;
    const bool armed = v.SpoilerArm != 0;
    const float speedBrake = armed ? 0.0f : v.SpoilerCtrl;
    // X-Plane 11 and 12 take an armed speed brake as a request of -0.5; the
    // older simulators get 0 (StepTest.DerivedControlValuesFollowTheirTables).
    constexpr float kArmedSpeedBrakeRequest = -0.5f;
    WriteFloat(refs.Flight[FlightSpeedBrakeRatio], speedBrake);
    WriteFloat(refs.Flight[FlightSpeedBrakeRequest],
               armed && IsXPlane11OrLater() ? kArmedSpeedBrakeRequest : speedBrake);
    WriteInt(refs.Flight[FlightAutoBrake], static_cast<int>(v.AutoBrake) - 1);
    WriteFloat(refs.Flight[FlightLeftBrake], v.LeftBrake);
    WriteFloat(refs.Flight[FlightRightBrake], v.RightBrake);
}

// Before the per-part normal force, and after it.
const FloatWrite kTrimAndFlaps[] = {
    {AircraftAlpha, &DataPointValues::Alpha},
    {AircraftElevatorTrim, &DataPointValues::ElevatorTrim},
    {AircraftFlapRatio, &DataPointValues::FlapRatio},
};
const FloatWrite kForcesAndAirspeed[] = {
    {AircraftPropAxialForce, &DataPointValues::PropAxialForce},
    {AircraftAeroNormalForce, &DataPointValues::AeroNormalForce},
    {AircraftAeroAxialForce, &DataPointValues::AeroAxialForce},
    {AircraftIndicatedAirspeed, &DataPointValues::IndicatedAirspeed},
};

void WriteForces(const SimulatorFrame &frame) {
    const DatarefHandles &refs = Datarefs();
    const DataPointValues &v = frame.Shown;
    WriteFloats(refs.Aircraft, kTrimAndFlaps, v);
    float normalForce[kNormalForceSize] = {};
    normalForce[8] = v.NormalForce[0];
    normalForce[9] = v.NormalForce[1];
    normalForce[16] = v.NormalForce[2];
    normalForce[17] = v.NormalForce[3];
    WriteFloatArray(refs.Aircraft[AircraftNormalForce], normalForce, kNormalForceSize);
    WriteFloats(refs.Aircraft, kForcesAndAirspeed, v);
}

const FloatWrite kFlightPathAndInstruments[] = {
    {FlightHPath, &DataPointValues::HPath},
    {FlightVPath, &DataPointValues::VPath},
    {FlightMachNumber, &DataPointValues::MachNumber},
    {FlightGroundSpeed, &DataPointValues::GroundSpeed},
    {FlightHorizonPitch, &DataPointValues::HorizonPitch},
    {FlightHorizonRoll, &DataPointValues::HorizonRoll},
};

void WriteFlightPathAndInstruments(const SimulatorFrame &frame) {
    WriteFloats(Datarefs().Flight, kFlightPathAndInstruments, frame.Shown);
}

// Simulators without the marker datarefs get no marker writes.
void WriteMarker(int ref, float value) {
    const DatarefHandles &refs = Datarefs();
    if (refs.Flight[ref] != nullptr) XPLMSetDatai(refs.Flight[ref], TruncateToInt(value));
}

// Sets the gear deployment elements of this simulator version's window to
// ratio, keeping the simulator's values in the rest of the array.
void SetGearDeployment(float ratio) {
    const DatarefHandles &refs = Datarefs();
    if (!IsFinite(ratio)) return;
    const GearWindow window = GearWindowForVersion();
    float gear[kGearArrayMax] = {};
    XPLMDataRef ref = refs.Output[RefGearDeploy];
    if (Skipped(ref)) return;
    XPLMGetDatavf(ref, gear, 0, window.Count);
    for (int i = window.First; i <= window.Last; ++i) gear[i] = ratio;
    XPLMSetDatavf(ref, gear, 0, window.Count);
}

// An engine value of the frame's four engines.
template <typename Engine, int N>
void WriteEngineValues(XPLMDataRef ref, const Engine (&engines)[N], float Engine::*value) {
    float four[EngineSlots];
    for (int e = 0; e < EngineSlots; ++e) four[e] = engines[e].*value;
    WriteFloats8(ref, four);
}

// The attitude and body rates the flight model goes on from when the
// override ends: q matches the angles written.
void WriteAttitudeState(const SimulatorFrame &frame, double convergence) {
    const DatarefHandles &refs = Datarefs();
    const AttitudeQuaternion q =
        QuaternionOf(frame.Attitude.Pitch, frame.Attitude.Roll, LocalHeading(frame, convergence));
    float elements[4] = {q.W, q.X, q.Y, q.Z};
    WriteFloatArray(refs.Current[CurrentAttitudeQuaternion], elements, 4);
    WriteFloat(refs.Current[CurrentRollRate], frame.Rates.Roll);
    WriteFloat(refs.Current[CurrentPitchRate], frame.Rates.Pitch);
    WriteFloat(refs.Current[CurrentYawRate], frame.Rates.Yaw);
}

// What X-Plane 11 and later take besides: the velocity the simulator's air
// data follows (and the aircraft leaves playback with), the attitude state,
// the throttle and prop pitch the engines use, the temperatures in degrees
// C, the toe brakes.
void WriteCurrentSimulatorValues(const SimulatorFrame &frame, const LocalState &local) {
    const DatarefHandles &refs = Datarefs();
    const DataPointValues &v = frame.Shown;
    WriteAttitudeState(frame, local.Convergence);
    WriteFloat(refs.Current[CurrentVelocityEast], local.Velocity.East);
    WriteFloat(refs.Current[CurrentVelocityUp], local.Velocity.Up);
    WriteFloat(refs.Current[CurrentVelocitySouth], local.Velocity.South);
    WriteEngineValues(refs.Current[CurrentThrottleUsed], frame.Engines, &EngineGauges::Throttle);
    WriteFloats8(refs.Current[CurrentPropPitchUsed], v.PropPitch);
    WriteEngineValues(refs.Current[CurrentIttCelsius], frame.Celsius, &EngineCelsius::Itt);
    WriteEngineValues(refs.Current[CurrentEgtCelsius], frame.Celsius, &EngineCelsius::Egt);
    WriteEngineValues(refs.Current[CurrentChtCelsius], frame.Celsius, &EngineCelsius::Cht);
    WriteEngineValues(refs.Current[CurrentOilTempCelsius], frame.Celsius, &EngineCelsius::OilTemp);
    WriteFloat(refs.Current[CurrentLeftToeBrake], v.LeftBrake);
    WriteFloat(refs.Current[CurrentRightToeBrake], v.RightBrake);
}

}  // namespace

void WriteFrame(const SimulatorFrame &frame) {
    const DatarefHandles &refs = Datarefs();
    const DataPointValues &v = frame.Shown;
    WriteEngineGauges(frame);
    WriteSwitchArrays(frame);
    WriteSwitches(frame);
    WriteWeights(frame);
    // Indicated airspeed is written twice: IndicatedAirspeed below replaces
    // Airspeed (StepTest.WritesEveryScalarAsConverted pins it).
    WriteFloat(refs.Output[RefIndicatedAirspeed], v.Airspeed);
    WriteFloat(refs.Output[RefVerticalSpeed], v.Vvi);
    const LocalState local = WritePosition(frame);
    WriteAttitudeAndControls(frame, local.Convergence);
    WriteFloat(refs.Aircraft[AircraftHeightAgl], frame.HeightAboveGroundMetres);

    // The flap ratio too is written twice: the detent's ratio here, then the
    // recorded FlapRatio in WriteForces (the same test pins both).
    WriteFloat(refs.Output[RefFlapRequest], frame.FlapDetentRatio);
    WriteFloat(refs.Output[RefFlapRatio], frame.FlapDetentRatio);
    WriteInt(refs.Output[RefGearHandle], TruncateToInt(v.LandingGear));
    WriteInt(refs.Output[RefLandingLights], TruncateToInt(v.LandingLight));
    SetGearDeployment(v.LandingGear);
    WriteSpeedBrakeAndBrakes(frame);
    WriteForces(frame);
    WriteFlightPathAndInstruments(frame);
    WriteMarker(FlightOuterMarker, v.OverOuterMarker);
    WriteMarker(FlightMiddleMarker, v.OverMiddleMarker);
    WriteMarker(FlightInnerMarker, v.OverInnerMarker);
    if (IsXPlane11OrLater()) WriteCurrentSimulatorValues(frame, local);
    WriteCockpit(frame);
}

void SetOverrides(bool on) {
    const DatarefHandles &refs = Datarefs();
    int value = on ? 1 : 0;
    XPLMSetDatavi(refs.Override[OverridePlanePath], &value, 0, 1);
    for (int i = OverrideFirstSingle; i < OverrideRefCount; ++i) XPLMSetDatai(refs.Override[i], value);
    for (int i = CurrentFirstOverride; i < CurrentRefCount; ++i)
        if (refs.Current[i] != nullptr) XPLMSetDatai(refs.Current[i], value);
    SetCockpitOverrides(on);
    AircraftHeld = on;
}

bool IsAircraftHeld() { return AircraftHeld; }

void LowerGear() {
    const DatarefHandles &refs = Datarefs();
    WriteInt(refs.Output[RefGearHandle], 1);
    SetGearDeployment(1.0f);
}

}  // namespace tarnwick
