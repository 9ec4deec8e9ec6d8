#pragma once
// The simulator's own model, run after the flight loops of every frame in the
// X-Plane profiles. It does what the simulator does to the values a plug-in
// writes:
//  - a value that an override covers is set back to the simulator's own value
//    unless that override is on (a write without its override does not hold);
//  - unless override_planepath[0] is on, the flight model flies the user's
//    aircraft from local_x/y/z, local_vx/vy/vz, the attitude quaternion q and
//    the body rates P/Q/R (a constant-rate kinematic model: position by the
//    velocity, attitude by the body rates) and copies q into theta/phi/psi,
//    so Euler writes are lost; with it on, q is unused and what is written is
//    what is drawn. On the frame the override goes off it records a violent
//    hand-back as a fault: an attitude in q more than 0.5 degrees from the
//    one drawn last, or a body rate more than 1 deg/s from the rate the drawn
//    attitude turned at (when it moved in its last frame);
//  - the read-only values follow what was written: latitude, longitude and
//    elevation from local_x/y/z (the inverse of XPLMWorldToLocal), vertical
//    speed, ground speed, flight path, angle of attack and Mach from the
//    velocity, height above ground from elevation and terrain;
//  - the cockpit's own set-back and air data (cockpit_model.h);
//  - while it flies a given flight (FlyFlight), that flight sets the
//    aircraft instead of the velocity and the derived values.
// What each override covers is the published list's.
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "aircraft_kinematics.h"
#include "cockpit_model.h"
#include "dataref_store.h"
#include "flown_flight.h"
#include "ground.h"

namespace simhost {

class SimulatorModel {
public:
    // Finds the datarefs the model works on in the store (those the
    // profile's simulator has) and takes their values as its own; y_agl
    // is the height above this terrain.
    void Configure(DatarefStore &store, const TerrainModel &terrain);
    bool Configured() const { return configured_; }
    // One frame's model step: the aircraft flies for flownSeconds of the
    // simulatedSeconds that passed since the last (both 0 in a pause).
    void Step(double flownSeconds, double simulatedSeconds);
    // Where the model reports a violent hand-back.
    void SetFaultReporter(std::function<void(const std::string &)> report) { reportFault_ = std::move(report); }
    // The driver set this dataref as the simulator's own value (or gave it a new type).
    void TookSimulatorValue(const Dataref &ref);
    // The driver removes this dataref: the model no longer touches it.
    void Forget(const Dataref &ref);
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
        Dataref *override = nullptr;    // override_planepath, element 0
        Dataref *position[3] = {};      // local_x, local_y, local_z
        Dataref *velocity[3] = {};      // local_vx, local_vy, local_vz
        Dataref *attitude[3] = {};      // theta, phi, psi
        Dataref *quaternion = nullptr;  // q
        Dataref *rates[3] = {};         // P, Q, R
        double ownPosition[3] = {};
        Quaternion ownAttitude;
        // The attitude drawn while the override was on: the last one, the
        // rate it turned at in its last frame, and whether it moved then.
        EulerAngles drawn;
        EulerAngles drawnPerSecond;
        bool drawnMoved = false;
        bool held = false;
    };
    struct Derived {
        Dataref *latRef = nullptr, *lonRef = nullptr;
        Dataref *latitude = nullptr, *longitude = nullptr, *elevation = nullptr, *heightAboveGround = nullptr;
        Dataref *verticalSpeed = nullptr, *groundSpeed = nullptr, *mach = nullptr;
        Dataref *flightPathHeading = nullptr, *flightPathPitch = nullptr, *alpha = nullptr, *trueHeading = nullptr;
    };

    void Cover(DatarefStore &store, const OverrideCoverage &coverage);
    void FlyOn();
    void MoveAircraft(double seconds, double simulatedSeconds);
    void NoteDrawn(double simulatedSeconds);
    void FlyAircraft(double seconds);
    void CheckHandBack();
    EulerAngles Attitude() const;
    void PutAttitude(const EulerAngles &angles);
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
    const TerrainModel *terrain_ = nullptr;
    FlightPath path_;
    Derived derived_;
    Dataref *runningTime_ = nullptr;  // the simulator's time, which a flown flight follows
    FlownFlightModel flown_;
    std::vector<Covered> covered_;
    CockpitModel cockpit_;
    std::function<void(const std::string &)> reportFault_;
};

}  // namespace simhost
