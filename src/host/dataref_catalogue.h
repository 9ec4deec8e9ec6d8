#pragma once
// Every simulator dataref the plug-in reads or writes for playback, Run and
// Quit, and their handles, looked up once at start.
#include <XPLMDataAccess.h>

namespace tarnwick {

// The flight datarefs, in lookup order; FlightRefCount ends the list.
enum FlightRef {
    FlightLocalX,
    FlightLocalY,
    FlightLocalZ,
    FlightLatRef,
    FlightLonRef,
    FlightTheta,
    FlightPhi,
    FlightPsi,
    FlightLatitude,
    FlightLongitude,
    FlightElevation,
    FlightJoystickPitch,
    FlightJoystickRoll,
    FlightJoystickHeading,
    FlightThrottleMaxForward,
    FlightThrottleMaxReverse,
    FlightSpeedBrakeRatio,
    FlightSpeedBrakeRequest,
    FlightLeftSpoilerDeflection,
    FlightRightSpoilerDeflection,
    FlightAutoBrake,
    FlightLeftBrake,
    FlightRightBrake,
    FlightHPath,
    FlightVPath,
    FlightMachNumber,
    FlightGroundSpeed,
    FlightMagneticVariation,
    FlightIndicatedHeight,
    FlightHorizonPitch,
    FlightHorizonRoll,
    FlightOuterMarker,
    FlightMiddleMarker,
    FlightInnerMarker,
    FlightRefCount
};

// The aircraft datarefs, in lookup order; Run reads the first five as the
// aircraft's control limits. AircraftRefCount ends the list.
enum AircraftRef {
    AircraftElevatorUp,
    AircraftElevatorDown,
    AircraftAileronUp,
    AircraftAileronDown,
    AircraftRudder,
    AircraftHeightAgl,
    AircraftBarometer,
    AircraftAlpha,
    AircraftElevatorTrim,
    AircraftFlapRatio,
    AircraftNormalForce,
    AircraftPropAxialForce,
    AircraftAeroNormalForce,
    AircraftAeroAxialForce,
    AircraftIndicatedAirspeed,
    AircraftRefCount
};

// The override datarefs: the plane path override is an int array, the six
// after it single ints.
enum OverrideRef { OverridePlanePath, OverrideFirstSingle, OverrideRefCount = OverrideFirstSingle + 6 };

// The datarefs the writer fills from the record (engine arrays, switches,
// weights, gear and flaps), in lookup order; OutputRefCount ends the list.
enum OutputRef {
    RefThrust,
    RefN1,
    RefN2,
    RefEpr,
    RefItt,
    RefThrustSecond,
    RefFuelFlow,
    RefEgt,
    RefOilTemp,
    RefOilPress,
    RefThrottle,
    RefIndicatedAirspeed,
    RefVerticalSpeed,
    RefGearDeploy,
    RefGearHandle,
    RefFlapRequest,
    RefFlapRatio,
    RefLandingLights,
    RefEngineSpeed,
    RefPropSpeed,
    RefCht,
    RefBatteryAmps,
    RefBatteryVolts,
    RefGeneratorAmps,
    RefManifoldPressure,
    RefMixture,
    RefTorque,
    RefEngineHeat,
    RefCowlFlaps,
    RefPropPitch,
    RefGeneratorOn,
    RefInverterOn,
    RefIgnitersOn,
    RefFuelPumpOn,
    RefFirstSwitch,  // PitotHeatOn: the 36 int switches follow in record order
    RefLastSwitch = RefFirstSwitch + 35,
    RefFixedMass,
    RefFuelMass1,
    RefFuelMass2,
    RefFuelMass3,
    RefJettisonMass,
    OutputRefCount
};

// What X-Plane 11 and later let plug-ins write beside the datarefs above
// (looked up only there): the aircraft's velocity, the values the engines
// use, the temperatures in degrees C, the toe brakes, the attitude and body
// rates the flight model goes on from, the simulator's clock (read), and the
// overrides that make those writes hold. CurrentRefCount ends the list.
enum CurrentRef {
    CurrentVelocityEast,
    CurrentVelocityUp,
    CurrentVelocitySouth,  // local_vx, local_vy, local_vz, m/s
    CurrentThrottleUsed,
    CurrentPropPitchUsed,
    CurrentIttCelsius,
    CurrentEgtCelsius,
    CurrentChtCelsius,
    CurrentOilTempCelsius,
    CurrentLeftToeBrake,
    CurrentRightToeBrake,
    CurrentAttitudeQuaternion,  // q, float[4]: the attitude the flight model goes on from
    CurrentRollRate,
    CurrentPitchRate,
    CurrentYawRate,        // P, Q, R: body rates, deg/s
    CurrentPaused,         // sim/time/paused, read
    CurrentInReplay,       // sim/time/is_in_replay, read
    CurrentSimSpeed,       // sim/time/sim_speed (time acceleration), read
    CurrentFirstOverride,  // override_throttles: the overrides follow
    CurrentOverrideMixture = CurrentFirstOverride + 1,
    CurrentOverridePropPitch,
    CurrentOverrideFuelFlow,
    CurrentOverrideIttEgt,
    CurrentOverrideChtOilTemp,
    CurrentOverrideAirspeed,
    CurrentOverrideGearAndBrakes,
    CurrentOverrideToeBrakes,
    CurrentRefCount
};

// What X-Plane 11 and later draw the cockpit from (looked up only there):
// the yoke and pedals, the control surfaces beside the spoilers (FlightRef),
// the propeller modes, the air data the simulator stops computing while the
// plug-in flies, the aircraft's flap detents and spoiler travel, and the
// overrides that make the surface and propeller writes hold.
// CockpitRefCount ends the list.
enum CockpitRef {
    CockpitYokePitch,
    CockpitYokeRoll,
    CockpitYokeHeading,  // sim/joystick/yoke_*_ratio, -1 to 1
    CockpitLeftAileron,
    CockpitRightAileron,
    CockpitLeftElevator,
    CockpitRightElevator,
    CockpitLeftRudder,
    CockpitRightRudder,  // degrees
    CockpitPropMode,     // int array, one per engine
    CockpitVerticalSpeedFpm,
    CockpitTrueAirspeed,  // m/s, writable in 12 only
    CockpitFlapDetentCount,
    CockpitFlapDetentAngles,
    CockpitSpoilerUp,
    CockpitOverrideSurfaces,
    CockpitOverridePropMode,
    CockpitRefCount
};

// The handle looked up for each dataref of the catalogue, by its enum;
// null where the host does not know the name, and where this simulator's
// version has no such dataref to write (read-only or replaced there).
struct DatarefHandles {
    XPLMDataRef Flight[FlightRefCount];      // by FlightRef
    XPLMDataRef Aircraft[AircraftRefCount];  // by AircraftRef
    XPLMDataRef Override[OverrideRefCount];  // by OverrideRef
    XPLMDataRef Output[OutputRefCount];      // by OutputRef
    XPLMDataRef Current[CurrentRefCount];    // by CurrentRef; all null below X-Plane 11
    XPLMDataRef Cockpit[CockpitRefCount];    // by CockpitRef; all null below X-Plane 11
};

// The handles as LookUpDatarefs found them (all null before).
const DatarefHandles &Datarefs();

// Looks up every name, in catalogue order: the weights under
// sim/flightmodel/weight/ first and under the older names where those are
// missing. From X-Plane 11 on, the names that version holds: none of those
// it makes read-only or replaced without a successor, the successors of the
// others, and the CurrentRef and CockpitRef names. Each needed name not
// found is logged once.
void LookUpDatarefs();

}  // namespace tarnwick
