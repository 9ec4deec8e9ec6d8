#include "playback/simulator_writer.h"

#include <XPLMDataAccess.h>
#include <XPLMGraphics.h>

#include <cmath>

#include "base/conversions.h"
#include "host/dataref_catalogue.h"
#include "host/host_facts.h"
#include "playback/data_point_decoder.h"

namespace tarnwick {

namespace {

constexpr int kEngineArraySize = 8;
constexpr int kNormalForceSize = 73;
constexpr int kGearArrayMax = 73;
constexpr int kSwitchCount = RefLastSwitch - RefFirstSwitch + 1;
constexpr double kMetresPerFoot = 0.3048;

// A value that is not a number, or infinite, never reaches the simulator:
// that dataref (or array element) keeps the value it has.
bool IsFinite(double value) { return std::isfinite(value); }

void WriteFloat(XPLMDataRef ref, float value) {
    if (IsFinite(value)) XPLMSetDataf(ref, value);
}

void WriteDouble(XPLMDataRef ref, double value) {
    if (IsFinite(value)) XPLMSetDatad(ref, value);
}

// Writes count floats from element 0 (count at most kNormalForceSize).
void WriteFloatArray(XPLMDataRef ref, float *values, int count) {
    bool allFinite = true;
    for (int i = 0; i < count; ++i) allFinite = allFinite && IsFinite(values[i]);
    if (!allFinite) {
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
    {RefN1, &EngineGauges::N1},           {RefN2, &EngineGauges::N2},
    {RefEpr, &EngineGauges::Epr},         {RefItt, &EngineGauges::Itt},
    {RefThrust, &EngineGauges::Thrust},   {RefFuelFlow, &EngineGauges::FuelFlow},
    {RefEgt, &EngineGauges::Egt},         {RefOilTemp, &EngineGauges::OilTemp},
    {RefOilPress, &EngineGauges::OilPress}, {RefThrottle, &EngineGauges::Throttle},
};

// Per-engine float fields after the gauges, in writing order.
struct PerEngineArray {
    int Ref;
    const float *Values;  // four engines
};

void WriteFloats8(XPLMDataRef ref, const float *fourValues) {
    float values[kEngineArraySize] = {};
    for (int e = 0; e < EngineSlots; ++e) values[e] = fourValues[e];
    WriteFloatArray(ref, values, kEngineArraySize);
}

void WriteInts(XPLMDataRef ref, const std::int32_t *values, int given, int size) {
    int out[kEngineArraySize] = {};
    for (int i = 0; i < given; ++i) out[i] = values[i];
    XPLMSetDatavi(ref, out, 0, size);
}

XPLMDataRef ThrustHandle() {
    return DatarefHandles[CurrentValues.EngineType != 0 ? RefThrustSecond : RefThrust];
}

void WriteEngineGauges() {
    const DataPointValues &v = CurrentValues;
    for (const EngineArray &array : kGaugeArrays) {
        float four[EngineSlots];
        for (int e = 0; e < EngineSlots; ++e) four[e] = v.Engine[e].*array.Gauge;
        WriteFloats8(array.Ref == RefThrust ? ThrustHandle() : DatarefHandles[array.Ref], four);
    }
    float engineSpeed[EngineSlots], propSpeed[EngineSlots];
    for (int e = 0; e < EngineSlots; ++e) {
        engineSpeed[e] = v.Tach[e].EngineSpeed;
        propSpeed[e] = v.Tach[e].PropSpeed;
    }
    const PerEngineArray perEngine[] = {
        {RefEngineSpeed, engineSpeed},     {RefPropSpeed, propSpeed},         {RefCht, v.Cht},
        {RefBatteryAmps, v.BatteryAmps},   {RefBatteryVolts, v.BatteryVolts}, {RefGeneratorAmps, v.GeneratorAmps},
        {RefManifoldPressure, v.ManifoldPressure}, {RefMixture, v.Mixture}, {RefTorque, v.Torque},
        {RefEngineHeat, v.EngineHeat},     {RefCowlFlaps, v.CowlFlaps},       {RefPropPitch, v.PropPitch},
    };
    for (const PerEngineArray &array : perEngine) WriteFloats8(DatarefHandles[array.Ref], array.Values);
}

void WriteSwitchArrays() {
    const DataPointValues &v = CurrentValues;
    WriteInts(DatarefHandles[RefGeneratorOn], v.GeneratorOn, 4, kEngineArraySize);
    WriteInts(DatarefHandles[RefInverterOn], v.InverterOn, 2, 2);
    WriteInts(DatarefHandles[RefIgnitersOn], v.IgnitersOn, 4, kEngineArraySize);
    WriteInts(DatarefHandles[RefFuelPumpOn], v.FuelPumpOn, 4, kEngineArraySize);
}

// The 36 single switches in record order; their handles follow in the same order.
std::int32_t DataPointValues::*const kSwitches[] = {
    &DataPointValues::PitotHeatOn,         &DataPointValues::AntiIceOn,
    &DataPointValues::AntiIcePropHeat,     &DataPointValues::BatteryOn,
    &DataPointValues::AvionicsOn,          &DataPointValues::BeaconLightsOn,
    &DataPointValues::NavLightsOn,         &DataPointValues::StrobeLightsOn,
    &DataPointValues::TaxiLightOn,         &DataPointValues::FuelTankSelector,
    &DataPointValues::AutoFeatherMode,     &DataPointValues::YawDamperOn,
    &DataPointValues::PropSyncOn,          &DataPointValues::HsiSelector,
    &DataPointValues::RmiSelector,         &DataPointValues::RmiLeftVorAdfSelector,
    &DataPointValues::RmiRightVorAdfSelector, &DataPointValues::EfisDme1Selector,
    &DataPointValues::EfisDme2Selector,    &DataPointValues::ParachuteOn,
    &DataPointValues::JatoOn,              &DataPointValues::ArrestingGear,
    &DataPointValues::DumpingFuel,         &DataPointValues::EfisMapMode,
    &DataPointValues::EfisMapRangeSelector, &DataPointValues::EcamMode,
    &DataPointValues::EfisShowsWeather,    &DataPointValues::EfisShowsTcas,
    &DataPointValues::EfisShowsAirports,   &DataPointValues::EfisShowsWaypoints,
    &DataPointValues::EfisShowsVors,       &DataPointValues::EfisShowsNdbs,
    &DataPointValues::ApuSwitch,           &DataPointValues::ApuRunning,
    &DataPointValues::BleedAirOn,          &DataPointValues::BleedAirMode,
};
static_assert(sizeof kSwitches / sizeof kSwitches[0] == kSwitchCount, "one member per switch dataref");

void WriteSwitches() {
    for (int i = 0; i < kSwitchCount; ++i) XPLMSetDatai(DatarefHandles[RefFirstSwitch + i], CurrentValues.*kSwitches[i]);
}

void WriteWeights() {
    const DataPointValues &v = CurrentValues;
    WriteFloat(DatarefHandles[RefFixedMass], v.FixedMass);
    WriteFloat(DatarefHandles[RefFuelMass1], v.FuelMass1);
    WriteFloat(DatarefHandles[RefFuelMass2], v.FuelMass2);
    WriteFloat(DatarefHandles[RefFuelMass3], v.FuelMass3);
    WriteFloat(DatarefHandles[RefJettisonMass], v.JettisonMass);
}

void WritePosition() {
    const DataPointValues &v = CurrentValues;
    const double altitude = TargetAltitude * kMetresPerFoot;
    // The local position needs all three: without them it is not converted.
    const bool convertible = IsFinite(v.Latitude) && IsFinite(v.Longitude) && IsFinite(altitude);
    double x = 0.0, y = 0.0, z = 0.0;
    if (convertible) XPLMWorldToLocal(v.Latitude, v.Longitude, altitude, &x, &y, &z);
    WriteDouble(FlightRefHandles[FlightLatitude], v.Latitude);
    WriteDouble(FlightRefHandles[FlightLongitude], v.Longitude);
    WriteDouble(FlightRefHandles[FlightElevation], altitude);
    if (!convertible) return;
    WriteDouble(FlightRefHandles[FlightLocalX], x);
    WriteDouble(FlightRefHandles[FlightLocalY], y);
    WriteDouble(FlightRefHandles[FlightLocalZ], z);
}

void WriteAttitudeAndControls() {
    const DataPointValues &v = CurrentValues;
    WriteFloat(FlightRefHandles[FlightTheta], v.Pitch);
    WriteFloat(FlightRefHandles[FlightPhi], v.Roll);
    WriteFloat(FlightRefHandles[FlightPsi], v.Heading);
    WriteFloat(FlightRefHandles[FlightJoystickPitch], PitchCommand);
    WriteFloat(FlightRefHandles[FlightJoystickRoll], RollCommand);
    WriteFloat(FlightRefHandles[FlightJoystickHeading], YawCommand);
}

// The gear deployment window of each simulator version: elements read and
// written back, and the elements set.
struct GearWindow {
    int Count, First, Last;
};

GearWindow GearWindowForVersion() {
    if (XPlaneVersion >= 800) return {10, 0, 5};
    if (XPlaneVersion >= 700) return {73, 67, 72};
    return {57, 52, 56};
}

void WriteSpeedBrakeAndBrakes() {
    const DataPointValues &v = CurrentValues;
    const float speedBrake = v.SpoilerArm != 0 ? 0.0f : v.SpoilerCtrl;
    WriteFloat(FlightRefHandles[FlightSpeedBrakeRatio], speedBrake);
    WriteFloat(FlightRefHandles[FlightSpeedBrakeRequest], speedBrake);
    XPLMSetDatai(FlightRefHandles[FlightAutoBrake], static_cast<int>(v.AutoBrake) - 1);
    WriteFloat(FlightRefHandles[FlightLeftBrake], v.LeftBrake);
    WriteFloat(FlightRefHandles[FlightRightBrake], v.RightBrake);
}

void WriteForces() {
    const DataPointValues &v = CurrentValues;
    WriteFloat(AircraftRefHandles[AircraftAlpha], v.Alpha);
    WriteFloat(AircraftRefHandles[AircraftElevatorTrim], v.ElevatorTrim);
    WriteFloat(AircraftRefHandles[AircraftFlapRatio], v.FlapRatio);
    float normalForce[kNormalForceSize] = {};
    normalForce[8] = v.NormalForce[0];
    normalForce[9] = v.NormalForce[1];
    normalForce[16] = v.NormalForce[2];
    normalForce[17] = v.NormalForce[3];
    WriteFloatArray(AircraftRefHandles[AircraftNormalForce], normalForce, kNormalForceSize);
    WriteFloat(AircraftRefHandles[AircraftPropAxialForce], v.PropAxialForce);
    WriteFloat(AircraftRefHandles[AircraftAeroNormalForce], v.AeroNormalForce);
    WriteFloat(AircraftRefHandles[AircraftAeroAxialForce], v.AeroAxialForce);
    WriteFloat(AircraftRefHandles[AircraftIndicatedAirspeed], v.IndicatedAirspeed);
}

void WriteFlightPathAndInstruments() {
    const DataPointValues &v = CurrentValues;
    WriteFloat(FlightRefHandles[FlightHPath], v.HPath);
    WriteFloat(FlightRefHandles[FlightVPath], v.VPath);
    WriteFloat(FlightRefHandles[FlightMachNumber], v.MachNumber);
    WriteFloat(FlightRefHandles[FlightGroundSpeed], v.GroundSpeed);
    WriteFloat(FlightRefHandles[FlightHorizonPitch], v.HorizonPitch);
    WriteFloat(FlightRefHandles[FlightHorizonRoll], v.HorizonRoll);
}

// Simulators without the marker datarefs get no marker writes.
void WriteMarker(int ref, float value) {
    if (FlightRefHandles[ref] != nullptr) XPLMSetDatai(FlightRefHandles[ref], TruncateToInt(value));
}

}  // namespace

void SetGearDeployment(float ratio) {
    if (!IsFinite(ratio)) return;
    const GearWindow window = GearWindowForVersion();
    float gear[kGearArrayMax] = {};
    XPLMDataRef ref = DatarefHandles[RefGearDeploy];
    XPLMGetDatavf(ref, gear, 0, window.Count);
    for (int i = window.First; i <= window.Last; ++i) gear[i] = ratio;
    XPLMSetDatavf(ref, gear, 0, window.Count);
}

void SetEngineAndPositionData() {
    const DataPointValues &v = CurrentValues;
    WriteEngineGauges();
    WriteSwitchArrays();
    WriteSwitches();
    WriteWeights();
    WriteFloat(DatarefHandles[RefIndicatedAirspeed], v.Airspeed);
    WriteFloat(DatarefHandles[RefVerticalSpeed], v.Vvi);
    WritePosition();
    WriteAttitudeAndControls();
    WriteFloat(AircraftRefHandles[AircraftHeightAgl], static_cast<float>(v.AltitudeAgl * kMetresPerFoot));
}

void SetControlAndInstrumentData() {
    const DataPointValues &v = CurrentValues;
    WriteFloat(DatarefHandles[RefFlapRequest], FlapDetentRatio);
    WriteFloat(DatarefHandles[RefFlapRatio], FlapDetentRatio);
    XPLMSetDatai(DatarefHandles[RefGearHandle], TruncateToInt(v.LandingGear));
    XPLMSetDatai(DatarefHandles[RefLandingLights], TruncateToInt(v.LandingLight));
    SetGearDeployment(v.LandingGear);
    WriteSpeedBrakeAndBrakes();
    WriteForces();
    WriteFlightPathAndInstruments();
    WriteMarker(FlightOuterMarker, v.OverOuterMarker);
    WriteMarker(FlightMiddleMarker, v.OverMiddleMarker);
    WriteMarker(FlightInnerMarker, v.OverInnerMarker);
}

void SetOverrides(int on) {
    int planePath[kEngineArraySize] = {on, 0, 0, 0, 0, 0, 0, 0};
    XPLMSetDatavi(OverrideRefHandles[OverridePlanePath], planePath, 0, kEngineArraySize);
    for (int i = OverrideFirstSingle; i < OverrideRefCount; ++i) XPLMSetDatai(OverrideRefHandles[i], on);
}

void LowerGear() {
    XPLMSetDatai(DatarefHandles[RefGearHandle], 1);
    SetGearDeployment(1.0f);
}

}  // namespace tarnwick
