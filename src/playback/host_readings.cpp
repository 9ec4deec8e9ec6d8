/*
 * Collects what playback needs from the simulator through the shared dataref handles. The
 * controller takes the readings and limits each time it decodes a record, before making its frame,
 * and the clock before it advances the playback time.
 */
#include "playback/host_readings.h"

#include <XPLMDataAccess.h>

#include "base/conversions.h"
#include "host/dataref_catalogue.h"
#include "host/host_facts.h"

namespace tarnwick {

namespace {

// Simulators below this version take recorded altitudes as heights above the ground.
constexpr int kFirstVersionWithSeaLevelAltitude = 800;

// The ground under the aircraft in feet: its elevation less its height above
// the ground, both read in metres.
double ReadGroundElevationFeet() {
    // An elevation of 150 m with 30 m above the ground gives ground at 120 m, about 393.7 feet.
    const float heightAboveGround = XPLMGetDataf(Datarefs().Aircraft[AircraftHeightAgl]);
    const float elevation = XPLMGetDataf(Datarefs().Flight[FlightElevation]);
    return (static_cast<double>(elevation) - static_cast<double>(heightAboveGround)) / MetresPerFoot;
}

}  // namespace

HostReadings ReadHostReadings() {
    HostReadings readings{};
    readings.ThrottleMaxForward = XPLMGetDataf(Datarefs().Flight[FlightThrottleMaxForward]);
    readings.ThrottleMaxReverse = XPLMGetDataf(Datarefs().Flight[FlightThrottleMaxReverse]);
    readings.AltitudeAboveGround = SimulatorVersion() < kFirstVersionWithSeaLevelAltitude;
    // From version 800 on the ground is not read, and 0 stands in its place.
    readings.GroundElevationFeet = readings.AltitudeAboveGround ? ReadGroundElevationFeet() : 0.0;
    return readings;
}

AircraftLimits ReadAircraftLimits() {
    AircraftLimits limits{InitialAircraftValue(AircraftElevatorUp), InitialAircraftValue(AircraftElevatorDown),
                          InitialAircraftValue(AircraftAileronUp), InitialAircraftValue(AircraftAileronDown),
                          InitialAircraftValue(AircraftRudder)};
    limits.SpoilerUp = InitialSpoilerTravel();
    limits.Flaps.Count = InitialFlapDetentCount();
    // Runs up to and including MaxFlapDetents, whatever Count says, so Angles needs one entry more
    // than that.
    for (int k = 0; k <= MaxFlapDetents; ++k) limits.Flaps.Angles[k] = InitialFlapDetentAngle(k);
    return limits;
}

SimulatorClock ReadSimulatorClock() {
    SimulatorClock clock{false, false, 1};
    if (!IsXPlane11OrLater()) return clock;
    const DatarefHandles &refs = Datarefs();
    // A dataref that was not found counts as not set.
    const auto isSet = [](XPLMDataRef ref) { return ref != nullptr && XPLMGetDatai(ref) != 0; };
    clock.Paused = isSet(refs.Current[CurrentPaused]);
    clock.InReplay = isSet(refs.Current[CurrentInReplay]);
    const int speed = refs.Current[CurrentSimSpeed] != nullptr ? XPLMGetDatai(refs.Current[CurrentSimSpeed]) : 1;
    // The controller multiplies elapsed time by this, so 0 or less would stop or reverse playback;
    // a pause is told by Paused instead.
    clock.Speed = speed > 1 ? speed : 1;
    return clock;
}

}  // namespace tarnwick
