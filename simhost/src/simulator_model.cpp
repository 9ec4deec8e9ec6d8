/*
 * Plays the simulator's part in a frame: it moves the aircraft, undoes writes that no active
 * override holds, and recomputes the values that follow from position, velocity and attitude.
 * Configure resolves the dataref pointers and takes the starting values as the model's own; until
 * then Step does nothing. Step moves first, then sets back, then derives and runs the cockpit; a
 * flight being flown replaces the move and skips the last two. The driver has to announce its own
 * changes through TookSimulatorValue and removals through Forget, because the model keeps copies
 * and raw pointers.
 */
#include "simulator_model.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "local_frame.h"

#include <utility>

namespace simhost {
namespace {

constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;
// Below this speed the flight path's direction means nothing.
constexpr double kStillMetresPerSecond = 0.5;

// What each override hands to plug-ins, as the simulator's list describes it.
// A value covered by several overrides holds while any of them is on.
const OverrideCoverage kCoverage[] = {
    {"override_joystick", "sim/joystick/yoke_pitch_ratio"},
    {"override_joystick", "sim/joystick/yoke_roll_ratio"},
    {"override_joystick", "sim/joystick/yoke_heading_ratio"},
    {"override_joystick_pitch", "sim/joystick/yoke_pitch_ratio"},
    {"override_joystick_roll", "sim/joystick/yoke_roll_ratio"},
    {"override_joystick_heading", "sim/joystick/yoke_heading_ratio"},
    {"override_throttles", "sim/flightmodel/engine/ENGN_thro_use"},
    {"override_mixture", "sim/flightmodel/engine/ENGN_mixt"},
    {"override_prop_pitch", "sim/flightmodel/engine/POINT_pitch_deg_use"},
    {"override_fuel_flow", "sim/flightmodel/engine/ENGN_FF_"},
    {"override_itt_egt", "sim/flightmodel/engine/ENGN_EGT_c"},
    {"override_itt_egt", "sim/flightmodel/engine/ENGN_ITT_c"},
    {"override_itt_egt", "sim/flightmodel2/engines/EGT_deg_cel"},
    {"override_itt_egt", "sim/flightmodel2/engines/ITT_deg_cel"},
    {"override_itt_egt", "sim/cockpit2/engine/indicators/EGT_deg_cel"},
    {"override_itt_egt", "sim/cockpit2/engine/indicators/ITT_deg_cel"},
    {"override_cht_oilt", "sim/flightmodel/engine/ENGN_CHT_c"},
    {"override_cht_oilt", "sim/flightmodel/engine/ENGN_oil_temp_c"},
    {"override_cht_oilt", "sim/flightmodel2/engines/CHT_deg_cel"},
    {"override_cht_oilt", "sim/cockpit2/engine/indicators/CHT_deg_cel"},
    {"override_ias", "sim/flightmodel/position/indicated_airspeed"},
    {"override_gearbrake", "sim/aircraft/parts/acf_gear_deploy"},
    {"override_gearbrake", "sim/flightmodel/controls/parkbrake"},
    {"override_gearbrake", "sim/flightmodel/controls/l_brake_add"},
    {"override_gearbrake", "sim/flightmodel/controls/r_brake_add"},
    {"override_toe_brakes", "sim/cockpit2/controls/left_brake_ratio"},
    {"override_toe_brakes", "sim/cockpit2/controls/right_brake_ratio"},
    {"override_control_surfaces", "sim/flightmodel/controls/lail1def"},
    {"override_control_surfaces", "sim/flightmodel/controls/lail2def"},
    {"override_control_surfaces", "sim/flightmodel/controls/rail1def"},
    {"override_control_surfaces", "sim/flightmodel/controls/rail2def"},
    {"override_control_surfaces", "sim/flightmodel/controls/ldruddef"},
    {"override_control_surfaces", "sim/flightmodel/controls/rdruddef"},
    {"override_control_surfaces", "sim/flightmodel/controls/lsplrdef"},
    {"override_control_surfaces", "sim/flightmodel/controls/rsplrdef"},
};

// These four tables are indexed together by axis in Configure, so their order is part of the code.
const char *const kPosition[] = {"local_x", "local_y", "local_z"};
const char *const kVelocity[] = {"local_vx", "local_vy", "local_vz"};
// Pitch, roll, heading: the order in which Attitude and PutAttitude use the indices.
const char *const kAttitude[] = {"theta", "phi", "psi"};
// Roll, pitch and yaw rate. Index 0 is roll here but pitch in kAttitude, so the two must not be
// paired index by index.
const char *const kRates[] = {"P", "Q", "R"};
// What a hand-back may differ by from the flight the aircraft was drawn in.
constexpr double kMostAttitudeStepDegrees = 0.5;
constexpr double kMostRateStepDegreesPerSecond = 1.0;

// An int array counts as on by its first element alone, as with override_planepath; an empty one
// is off. Any other type is read through its scalar.
bool IsOn(const Dataref *override) {
    if (override->Has(kIntArrayType)) return !override->ints.empty() && override->ints[0] != 0;
    return override->scalar != 0;
}

// Copies all three storages, so the type need not be known here, and notes the write count.
// SetBackUnheld later compares that count to see whether anyone has written since.
void TakeOwn(SimulatorModel::Covered &covered) {
    covered.writesSeen = covered.value->writes;
    covered.ownScalar = covered.value->scalar;
    covered.ownFloats = covered.value->floats;
    covered.ownInts = covered.value->ints;
}

// The speed of sound in the standard atmosphere at this height.
double SpeedOfSound(double elevationMetres) {
    // Temperature falls 6.5 K per kilometre up to 11000 m, where both branches meet at 216.65 K,
    // and is held constant above. Heights under -1000 m count as -1000 m. Sea level gives 288.15 K
    // and about 340.3 m/s.
    const double kelvin = elevationMetres < 11000.0 ? 288.15 - 0.0065 * std::max(elevationMetres, -1000.0) : 216.65;
    return std::sqrt(1.4 * 287.05 * kelvin);
}

// A simulator profile may lack a dataref; its pointer is then null and the write is dropped, so
// the callers stay free of checks.
void Put(Dataref *ref, double value) {
    if (ref != nullptr) ref->StoreScalar(value);
}

// The reading counterpart of Put: a missing dataref counts as 0.
double Value(const Dataref *ref) { return ref != nullptr ? ref->scalar : 0.0; }

// Copies only as many elements as both arrays have and leaves the target's length alone, so an
// array resized since the copy was taken is neither overrun nor resized back.
template <typename T>
void CopyOver(const std::vector<T> &from, std::vector<T> &to) {
    std::copy(from.begin(), from.begin() + static_cast<std::ptrdiff_t>(std::min(from.size(), to.size())), to.begin());
}

}  // namespace

// Adds one coverage row. Rows naming the same value share one entry that collects their overrides:
// yoke_pitch_ratio ends up with both override_joystick and override_joystick_pitch, where the
// store has them.
void SimulatorModel::Cover(DatarefStore &store, const OverrideCoverage &coverage) {
    Dataref *value = store.ByName(coverage.value);
    if (value == nullptr || IsAirDataWithoutOverride(store, coverage.value)) return;
    Covered *entry = nullptr;
    for (Covered &existing : covered_)
        if (existing.value == value) entry = &existing;
    // The pointer is taken after the vector has grown, since growth may move the entries. The
    // value is copied only for the first row that names it.
    if (entry == nullptr) {
        covered_.emplace_back();
        entry = &covered_.back();
        entry->value = value;
        TakeOwn(*entry);
    }
    // A value whose override this version lacks is always the simulator's.
    if (Dataref * override = store.ByName(std::string("sim/operation/override/") + coverage.override))
        entry->overrides.push_back(override);
}

// Keeps the address of the terrain, which therefore has to outlive the model. Names the store does
// not have leave null pointers, which Value and Put tolerate.
void SimulatorModel::Configure(DatarefStore &store, const TerrainModel &terrain) {
    terrain_ = &terrain;
    const std::string position = "sim/flightmodel/position/";
    const std::string overrides = "sim/operation/override/";
    for (const OverrideCoverage &coverage : kCoverage) Cover(store, coverage);
    for (const OverrideCoverage &coverage : CockpitCoverage()) Cover(store, coverage);
    cockpit_.Configure(store);
    path_.override = store.ByName(overrides + "override_planepath");
    for (int axis = 0; axis < 3; ++axis) {
        path_.position[axis] = store.ByName(position + kPosition[axis]);
        path_.velocity[axis] = store.ByName(position + kVelocity[axis]);
        path_.attitude[axis] = store.ByName(position + kAttitude[axis]);
        path_.rates[axis] = store.ByName(position + kRates[axis]);
        // Movement is added to this copy, not to the dataref, so it has to start at the published
        // position.
        path_.ownPosition[axis] = Value(path_.position[axis]);
    }
    path_.quaternion = store.ByName(position + "q");
    // A q with fewer than four elements is treated as absent. Later code indexes elements 0 to 3
    // after a null check alone and relies on this.
    if (path_.quaternion != nullptr && path_.quaternion->floats.size() < 4) path_.quaternion = nullptr;
    // The aircraft starts at the attitude its angles give.
    path_.ownAttitude = QuaternionOf(Attitude());
    path_.drawn = Attitude();
    if (path_.quaternion != nullptr)
        path_.quaternion->floats = {static_cast<float>(path_.ownAttitude.w), static_cast<float>(path_.ownAttitude.x),
                                    static_cast<float>(path_.ownAttitude.y), static_cast<float>(path_.ownAttitude.z)};
    derived_.latRef = store.ByName(position + "lat_ref");
    derived_.lonRef = store.ByName(position + "lon_ref");
    derived_.latitude = store.ByName(position + "latitude");
    derived_.longitude = store.ByName(position + "longitude");
    derived_.elevation = store.ByName(position + "elevation");
    derived_.heightAboveGround = store.ByName(position + "y_agl");
    derived_.verticalSpeed = store.ByName(position + "vh_ind");
    derived_.groundSpeed = store.ByName(position + "groundspeed");
    derived_.mach = store.ByName("sim/flightmodel/misc/machno");
    derived_.flightPathHeading = store.ByName(position + "hpath");
    derived_.flightPathPitch = store.ByName(position + "vpath");
    derived_.alpha = store.ByName(position + "alpha");
    derived_.trueHeading = store.ByName(position + "true_psi");
    // The same dataref that SimulatorClock advances; a flown flight is looked up at this time.
    runningTime_ = store.ByName("sim/time/total_running_time_sec");
    configured_ = true;
}

// Makes the dataref's present value the model's own, so that the next step does not undo it. Call
// it after the value has been stored, since it reads the dataref rather than taking a value.
void SimulatorModel::TookSimulatorValue(const Dataref &ref) {
    // NaN compares unequal to everything, itself included, so the comparison in Derive is bound to
    // fail once and the values are recomputed.
    derivedFrom_.fill(std::numeric_limits<double>::quiet_NaN());  // derive again
    for (Covered &covered : covered_)
        if (covered.value == &ref) TakeOwn(covered);
    for (int axis = 0; axis < 3; ++axis) {
        if (path_.position[axis] == &ref) path_.ownPosition[axis] = ref.scalar;
        // The driver put the aircraft at an attitude: the flight model's q follows.
        if (path_.attitude[axis] == &ref) path_.ownAttitude = QuaternionOf(Attitude());
    }
    // A changed type may have shortened the array, so its length is tested again before the
    // elements are read.
    if (path_.quaternion == &ref) {
        const std::vector<float> &q = ref.floats;
        if (q.size() < 4)
            path_.quaternion = nullptr;  // retyped: no attitude the model can use
        else
            path_.ownAttitude = {q[0], q[1], q[2], q[3]};
    }
}

// Clears each pointer to the dataref held here and passes the removal on to the cockpit and the
// flown flight. Afterwards the value reads as 0 and writes to it are dropped.
void SimulatorModel::Forget(const Dataref &ref) {
    const auto drop = [&ref](Dataref *&pointer) {
        if (pointer == &ref) pointer = nullptr;
    };
    // A covered entry goes entirely when its value goes, because SetBackUnheld dereferences the
    // value without a null check.
    covered_.erase(std::remove_if(covered_.begin(), covered_.end(),
                                  [&ref](const Covered &covered) { return covered.value == &ref; }),
                   covered_.end());
    // When only an override goes, the value stays covered. With its last override gone nothing can
    // hold it, and a write to it is set back at the next step.
    for (Covered &covered : covered_)
        covered.overrides.erase(std::remove(covered.overrides.begin(), covered.overrides.end(), &ref),
                                covered.overrides.end());
    cockpit_.Forget(ref);
    drop(path_.override);
    drop(runningTime_);
    flown_.Forget(ref);
    for (int axis = 0; axis < 3; ++axis) {
        drop(path_.position[axis]);
        drop(path_.velocity[axis]);
        drop(path_.attitude[axis]);
        drop(path_.rates[axis]);
    }
    drop(path_.quaternion);
    for (Dataref **derived :
         {&derived_.latRef, &derived_.lonRef, &derived_.latitude, &derived_.longitude, &derived_.elevation,
          &derived_.heightAboveGround, &derived_.verticalSpeed, &derived_.groundSpeed, &derived_.mach,
          &derived_.flightPathHeading, &derived_.flightPathPitch, &derived_.alpha, &derived_.trueHeading})
        drop(*derived);
}

void SimulatorModel::Step(double flownSeconds, double simulatedSeconds) {
    if (!configured_) return;
    if (flown_.Flying()) {
        // Not in a pause nor in the simulator's own replay.
        if (flownSeconds > 0) FlyOn();
        SetBackUnheld();
        return;
    }
    MoveAircraft(flownSeconds, simulatedSeconds);
    SetBackUnheld();
    // Runs after the move, so that latitude, height and the rest describe this frame's position
    // and not the one before.
    Derive();
    cockpit_.Step();
}

void SimulatorModel::Fly(FlownFlight flight, DatarefStore &store) { flown_.Fly(std::move(flight), store); }

// The flight's values at the simulator's time become its own.
void SimulatorModel::FlyOn() {
    // Step returns the datarefs to be taken over; each goes the same way as a value set by the
    // driver.
    for (Dataref *ref : flown_.Step(Value(runningTime_))) TookSimulatorValue(*ref);
}

EulerAngles SimulatorModel::Attitude() const {
    return {Value(path_.attitude[0]), Value(path_.attitude[1]), Value(path_.attitude[2])};
}

void SimulatorModel::PutAttitude(const EulerAngles &angles) {
    Put(path_.attitude[0], angles.pitch);
    Put(path_.attitude[1], angles.roll);
    Put(path_.attitude[2], angles.heading);
}

void SimulatorModel::MoveAircraft(double seconds, double simulatedSeconds) {
    // Without an override_planepath dataref the model flies the aircraft in every frame.
    const bool overridden = path_.override != nullptr && IsOn(path_.override);
    if (overridden) {
        // The simulator takes what the plug-in drew as where the aircraft is.
        for (int axis = 0; axis < 3; ++axis) path_.ownPosition[axis] = Value(path_.position[axis]);
        // Has to run before held is set: it reads held to learn whether the previous frame was
        // overridden too.
        NoteDrawn(simulatedSeconds);
        path_.held = true;
        return;
    }
    // Checks once, on the first frame after the override goes off, and before FlyAircraft, which
    // would overwrite q and the angles with the next attitude.
    if (path_.held) CheckHandBack();
    path_.held = false;
    FlyAircraft(seconds);
}

// Records the attitude drawn this frame and how fast it turned since the last, for CheckHandBack
// to compare with P, Q and R. A turn of 0.5 degrees in 0.02 simulated seconds gives 25 degrees per
// second.
void SimulatorModel::NoteDrawn(double simulatedSeconds) {
    const EulerAngles now = Attitude();
    const EulerAngles turned{AngleDifference(path_.drawn.pitch, now.pitch), AngleDifference(path_.drawn.roll, now.roll),
                             AngleDifference(path_.drawn.heading, now.heading)};
    // On the first overridden frame there is no earlier drawn attitude of this spell to measure
    // from, so it does not count as a movement whatever the difference.
    path_.drawnMoved = path_.held && (turned.pitch != 0 || turned.roll != 0 || turned.heading != 0);
    if (path_.drawnMoved && simulatedSeconds > 0)
        path_.drawnPerSecond = {turned.pitch / simulatedSeconds, turned.roll / simulatedSeconds,
                                turned.heading / simulatedSeconds};
    else if (path_.drawnMoved)
        path_.drawnMoved = false;  // moved in no time: no rate to hold the body rates to
    path_.drawn = now;
}

// Compares what the flight model is about to continue from with what was drawn last. The two
// checks are separate, so one hand-back can report both an attitude and a rate. Without a reporter
// nothing is checked.
void SimulatorModel::CheckHandBack() {
    if (!reportFault_) return;
    if (path_.quaternion != nullptr) {
        const std::vector<float> &q = path_.quaternion->floats;
        const EulerAngles fromQ = AnglesOf({q[0], q[1], q[2], q[3]});
        // The worst of the three axes decides, so a bad attitude gives one report and not three.
        const double step = std::max({std::fabs(AngleDifference(path_.drawn.pitch, fromQ.pitch)),
                                      std::fabs(AngleDifference(path_.drawn.roll, fromQ.roll)),
                                      std::fabs(AngleDifference(path_.drawn.heading, fromQ.heading))});
        if (step > kMostAttitudeStepDegrees)
            reportFault_("violent hand-back: the attitude in q lies " + std::to_string(step) +
                         " degrees from the one drawn last");
    }
    // drawnPerSecond is only renewed in a frame that moved; otherwise it may hold an older rate,
    // so the rate check is left out.
    if (!path_.drawnMoved) return;
    // The drawn rates are changes of pitch, roll and heading, while P, Q and R turn about the
    // aircraft's own axes. The two differ once it is pitched or banked, hence the conversion.
    const BodyRates expected = BodyRatesOf(path_.drawn, path_.drawnPerSecond);
    const double given[] = {Value(path_.rates[0]), Value(path_.rates[1]), Value(path_.rates[2])};
    const double step = std::max({std::fabs(given[0] - expected.roll), std::fabs(given[1] - expected.pitch),
                                  std::fabs(given[2] - expected.yaw)});
    if (step > kMostRateStepDegreesPerSecond)
        reportFault_("violent hand-back: a body rate lies " + std::to_string(step) +
                     " deg/s from the rate the drawn attitude turned at");
}

// Moves the aircraft by velocity and body rates. It runs with 0 seconds too, in a pause for
// instance, and then still writes the position and the angles back.
void SimulatorModel::FlyAircraft(double seconds) {
    for (int axis = 0; axis < 3; ++axis) {
        // At 50 m/s a frame of 0.02 s adds 1 m. The sum then replaces the dataref, so a plug-in's
        // position write is lost here.
        path_.ownPosition[axis] += Value(path_.velocity[axis]) * seconds;
        Put(path_.position[axis], path_.ownPosition[axis]);
    }
    // Starts from q as published, so a plug-in's write to q does take effect, unlike one to the
    // Euler angles. Without q the model carries its own attitude on.
    if (path_.quaternion != nullptr) {
        const std::vector<float> &q = path_.quaternion->floats;
        path_.ownAttitude = {q[0], q[1], q[2], q[3]};
    }
    const BodyRates rates{Value(path_.rates[0]), Value(path_.rates[1]), Value(path_.rates[2])};
    path_.ownAttitude = Turned(path_.ownAttitude, rates, seconds);
    if (path_.quaternion != nullptr)
        path_.quaternion->floats = {static_cast<float>(path_.ownAttitude.w), static_cast<float>(path_.ownAttitude.x),
                                    static_cast<float>(path_.ownAttitude.y), static_cast<float>(path_.ownAttitude.z)};
    // Comes last, so the angles shown are those of the attitude after this frame's turn.
    PutAttitude(AnglesOf(path_.ownAttitude));
}

// Restores each covered value that was written while none of its overrides is on. It compares
// write counts, not contents, so a write of the same value counts as well.
void SimulatorModel::SetBackUnheld() {
    for (Covered &covered : covered_) {
        Dataref &value = *covered.value;
        // Unwritten since it was the simulator's, it still is.
        if (value.writes == covered.writesSeen) continue;
        bool held = false;
        for (const Dataref *override : covered.overrides) held = held || IsOn(override);
        // The count is left behind while an override holds. Once the override goes off the
        // mismatch is still there, and the value is set back even if nobody writes again.
        if (held) continue;
        // Picks the storage by type, as only one of the three copies is the one in use.
        if (value.Has(kFloatArrayType)) {
            CopyOver(covered.ownFloats, value.floats);
        } else if (value.Has(kIntArrayType)) {
            CopyOver(covered.ownInts, value.ints);
        } else {
            value.scalar = covered.ownScalar;
        }
        // Marks the value as the simulator's again, so it is passed over until the next write.
        covered.writesSeen = value.writes;
    }
}

// Recomputes the read-only values when an input changed. Roll is not among the inputs because
// nothing below uses it; a new formula that reads another value needs that value added here and
// kDerivedInputs raised.
void SimulatorModel::Derive() {
    // The same inputs give the same values: most frames change nothing.
    const std::array<double, kDerivedInputs> inputs = {Value(path_.position[0]),
                                                       Value(path_.position[1]),
                                                       Value(path_.position[2]),
                                                       Value(path_.velocity[0]),
                                                       Value(path_.velocity[1]),
                                                       Value(path_.velocity[2]),
                                                       Value(path_.attitude[0]),
                                                       Value(path_.attitude[2]),
                                                       Value(derived_.latRef),
                                                       Value(derived_.lonRef),
                                                       static_cast<double>(terrain_->Version())};
    if (derivedFrom_ == inputs) return;
    derivedFrom_ = inputs;
    const ReferencePoint reference{Value(derived_.latRef), Value(derived_.lonRef)};
    const LocalPoint local{Value(path_.position[0]), Value(path_.position[1]), Value(path_.position[2])};
    const WorldPoint world = WorldFromLocal(reference, local);
    Put(derived_.latitude, world.latitude);
    Put(derived_.longitude, world.longitude);
    Put(derived_.elevation, world.elevation);
    // The terrain is sampled at the aircraft's own latitude and longitude, so the height changes
    // over a slope even in level flight. The terrain's version among the inputs catches a change
    // under a parked aircraft.
    Put(derived_.heightAboveGround, world.elevation - terrain_->ElevationAt(world.latitude, world.longitude));

    // Local z points south, hence the minus for north.
    const double east = Value(path_.velocity[0]), up = Value(path_.velocity[1]), north = -Value(path_.velocity[2]);
    const double ground = std::hypot(east, north);
    const double speed = std::hypot(ground, up);
    Put(derived_.verticalSpeed, up);
    Put(derived_.groundSpeed, ground);
    Put(derived_.mach, speed / SpeedOfSound(world.elevation));
    // psi is measured in the local frame, true_psi from true north.
    double trueHeading = Value(path_.attitude[2]) - GridConvergence(reference, world);
    // Brings the heading into 0 up to but not including 360: a difference of -3 becomes 357. The
    // second test also catches a tiny negative number that rounds to exactly 360 in the addition.
    if (trueHeading < 0) trueHeading += 360.0;
    if (trueHeading >= 360.0) trueHeading -= 360.0;
    Put(derived_.trueHeading, trueHeading);
    // Near standstill the flight path and alpha keep their last values instead of jumping about
    // with noise in the velocity.
    if (speed < kStillMetresPerSecond) return;
    const double pathPitch = std::atan2(up, ground) * kDegreesPerRadian;
    // In an almost vertical climb, say 5 m/s up and 0.2 m/s over the ground, the path has a pitch
    // but no usable heading, so only the heading is kept.
    if (ground >= kStillMetresPerSecond) {
        const double heading = std::atan2(east, north) * kDegreesPerRadian;
        // atan2 gives -180 to 180: flying due west yields -90, published as 270.
        Put(derived_.flightPathHeading, heading < 0 ? heading + 360.0 : heading);
    }
    Put(derived_.flightPathPitch, pathPitch);
    // Pitch less path pitch, so nose 5 degrees up on a 3 degree climb gives 2. Bank is not taken
    // into account.
    Put(derived_.alpha, Value(path_.attitude[0]) - pathPitch);
}

}  // namespace simhost
