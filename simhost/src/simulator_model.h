#pragma once
// The simulator's own model, run after the flight loops of every frame in the
// X-Plane profiles. It does what the simulator does to the values a plug-in
// writes:
//  - a value that an override covers is set back to the simulator's own value
//    unless that override is on (a write without its override does not hold);
//  - the user's aircraft moves by its own velocity (local_vx/vy/vz) unless
//    override_planepath[0] is on, and takes over the position and attitude
//    written while it was on;
//  - the read-only values follow what was written: latitude, longitude and
//    elevation from local_x/y/z (the inverse of XPLMWorldToLocal), vertical
//    speed, ground speed, flight path, angle of attack and Mach from the
//    velocity, height above ground from elevation and terrain;
//  - its clock, total_running_time_sec, runs at sim_speed except in a pause;
//  - while it flies a given flight (FlyFlight), that flight sets the
//    aircraft instead of the velocity and the derived values.
// What each override covers is the published list's.
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "dataref_store.h"
#include "flown_flight.h"

namespace simhost {

class SimulatorModel {
public:
    // Finds the datarefs the model works on in the store (those the
    // profile's simulator has) and takes their values as its own.
    void Configure(DatarefStore &store);
    bool Configured() const { return configured_; }
    // One frame's model step, seconds after the last.
    void Step(double seconds);
    // The driver set this dataref as the simulator's own value (or gave it a new type).
    void TookSimulatorValue(const Dataref &ref);
    // The driver removes this dataref: the model no longer touches it.
    void Forget(const Dataref &ref);
    void SetTerrainElevation(double metres) { terrainMetres_ = metres; }
    // Flies this flight as the simulator's own from the next frame on.
    void Fly(FlownFlight flight, DatarefStore &store);

    // A value the simulator computes itself: its own copy, and the overrides
    // (and element) that hand it to plug-ins.
    struct Covered {
        Dataref *value = nullptr;
        std::vector<Dataref *> overrides;
        double ownScalar = 0;
        std::vector<float> ownFloats;
        std::vector<int> ownInts;
        std::uint64_t writesSeen = 0;  // the value's writes when it last was the simulator's own
    };

private:
    struct FlightPath {
        Dataref *override = nullptr;  // override_planepath, element 0
        Dataref *position[3] = {};    // local_x, local_y, local_z
        Dataref *velocity[3] = {};    // local_vx, local_vy, local_vz
        Dataref *attitude[3] = {};    // theta, phi, psi
        double ownPosition[3] = {};
        double ownAttitude[3] = {};
    };
    struct Derived {
        Dataref *latRef = nullptr, *lonRef = nullptr;
        Dataref *latitude = nullptr, *longitude = nullptr, *elevation = nullptr, *heightAboveGround = nullptr;
        Dataref *verticalSpeed = nullptr, *verticalSpeedFpm = nullptr, *groundSpeed = nullptr, *mach = nullptr;
        Dataref *flightPathHeading = nullptr, *flightPathPitch = nullptr, *alpha = nullptr, *trueHeading = nullptr;
    };

    void MoveAircraft(double seconds);
    bool Paused() const;
    void RunClock(double seconds);
    void FlyOn();
    void SetBackUnheld();
    void Derive();

    static constexpr std::size_t kDerivedInputs = 11;
    bool configured_ = false;
    // What the derived values were derived from (NaN: derive at the next frame).
    std::array<double, kDerivedInputs> derivedFrom_ = NotYet();
    static std::array<double, kDerivedInputs> NotYet() {
        std::array<double, kDerivedInputs> none;
        none.fill(std::numeric_limits<double>::quiet_NaN());
        return none;
    }
    double terrainMetres_ = 0;
    FlightPath path_;
    Derived derived_;
    struct Clock {
        Dataref *runningTime = nullptr, *paused = nullptr, *speed = nullptr;
        // The time in full precision: the published float would drift if it were summed.
        double seconds = 0.0;
    } clock_;
    FlownFlightModel flown_;
    std::vector<Covered> covered_;
};

}  // namespace simhost
