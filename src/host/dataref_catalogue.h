#pragma once
// Every simulator dataref the plug-in reads or writes for playback, Run and
// Quit, and their handles, looked up once at start.
#include "XPLMDataAccess.h"

namespace tarnwick {

constexpr int DatarefNameSize = 255;

// Indices into FlightRefHandles; FlightRefCount ends the list.
enum FlightRef {
    FlightLocalX, FlightLocalY, FlightLocalZ, FlightLatRef, FlightLonRef, FlightTheta, FlightPhi, FlightPsi,
    FlightLatitude, FlightLongitude, FlightElevation, FlightJoystickPitch, FlightJoystickRoll,
    FlightJoystickHeading, FlightThrottleMaxForward, FlightThrottleMaxReverse, FlightSpeedBrakeRatio,
    FlightSpeedBrakeRequest, FlightLeftSpoilerDeflection, FlightRightSpoilerDeflection, FlightAutoBrake,
    FlightLeftBrake, FlightRightBrake, FlightHPath, FlightVPath, FlightMachNumber, FlightGroundSpeed,
    FlightMagneticVariation, FlightIndicatedHeight, FlightHorizonPitch, FlightHorizonRoll, FlightOuterMarker,
    FlightMiddleMarker, FlightInnerMarker,
    FlightRefCount
};

// Indices into AircraftRefHandles and InitialAircraftValues; AircraftRefCount ends the list.
enum AircraftRef {
    AircraftElevatorUp, AircraftElevatorDown, AircraftAileronUp, AircraftAileronDown, AircraftRudder,
    AircraftHeightAgl, AircraftBarometer, AircraftAlpha, AircraftElevatorTrim, AircraftFlapRatio,
    AircraftNormalForce, AircraftPropAxialForce, AircraftAeroNormalForce, AircraftAeroAxialForce,
    AircraftIndicatedAirspeed,
    AircraftRefCount
};

// Indices into OverrideRefHandles: the plane path override is an int array,
// the six after it single ints.
enum OverrideRef { OverridePlanePath, OverrideFirstSingle, OverrideRefCount = OverrideFirstSingle + 6 };

// Indices into DatarefHandles, in lookup order; SingleRefCount ends the list.
enum SingleRef {
    RefThrust, RefN1, RefN2, RefEpr, RefItt, RefThrustSecond, RefFuelFlow, RefEgt, RefOilTemp, RefOilPress,
    RefThrottle, RefIndicatedAirspeed, RefVerticalSpeed, RefGearDeploy, RefGearHandle, RefFlapRequest,
    RefFlapRatio, RefLandingLights, RefEngineSpeed, RefPropSpeed, RefCht, RefBatteryAmps, RefBatteryVolts,
    RefGeneratorAmps, RefManifoldPressure, RefMixture, RefTorque, RefEngineHeat, RefCowlFlaps, RefPropPitch,
    RefGeneratorOn, RefInverterOn, RefIgnitersOn, RefFuelPumpOn,
    RefFirstSwitch,  // PitotHeatOn: the 36 int switches follow in record order
    RefLastSwitch = RefFirstSwitch + 35,
    RefFixedMass, RefFuelMass1, RefFuelMass2, RefFuelMass3, RefJettisonMass,
    SingleRefCount
};

extern const char FlightRefNames[FlightRefCount][DatarefNameSize];
extern const char AircraftRefNames[AircraftRefCount][DatarefNameSize];
extern const char OverrideRefNames[OverrideRefCount][DatarefNameSize];
extern const char *const SingleRefNames[SingleRefCount];

extern XPLMDataRef FlightRefHandles[FlightRefCount];
extern XPLMDataRef AircraftRefHandles[AircraftRefCount];
extern XPLMDataRef OverrideRefHandles[OverrideRefCount];
extern XPLMDataRef DatarefHandles[SingleRefCount];

// Looks up every name, in catalogue order (131 host calls).
void LookUpDatarefs();

}  // namespace tarnwick
