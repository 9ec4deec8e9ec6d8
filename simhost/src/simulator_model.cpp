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
constexpr double kFeetPerMetre = 1.0 / 0.3048;
// Below this speed the flight path's direction means nothing.
constexpr double kStillMetresPerSecond = 0.5;

struct Coverage {
    const char *override;  // under sim/operation/override/
    const char *value;
};

// What each override hands to plug-ins, as the simulator's list describes it.
// A value covered by several overrides holds while any of them is on.
const Coverage kCoverage[] = {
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

const char *const kPosition[] = {"local_x", "local_y", "local_z"};
const char *const kVelocity[] = {"local_vx", "local_vy", "local_vz"};
const char *const kAttitude[] = {"theta", "phi", "psi"};

bool IsOn(const Dataref *override) {
    if (override->Has(kIntArrayType)) return !override->ints.empty() && override->ints[0] != 0;
    return override->scalar != 0;
}

void TakeOwn(SimulatorModel::Covered &covered) {
    covered.writesSeen = covered.value->writes;
    covered.ownScalar = covered.value->scalar;
    covered.ownFloats = covered.value->floats;
    covered.ownInts = covered.value->ints;
}

// The speed of sound in the standard atmosphere at this height.
double SpeedOfSound(double elevationMetres) {
    const double kelvin = elevationMetres < 11000.0 ? 288.15 - 0.0065 * std::max(elevationMetres, -1000.0) : 216.65;
    return std::sqrt(1.4 * 287.05 * kelvin);
}

void Put(Dataref *ref, double value) {
    if (ref != nullptr) ref->StoreScalar(value);
}

double Value(const Dataref *ref) { return ref != nullptr ? ref->scalar : 0.0; }

template <typename T>
void CopyOver(const std::vector<T> &from, std::vector<T> &to) {
    std::copy(from.begin(), from.begin() + static_cast<std::ptrdiff_t>(std::min(from.size(), to.size())), to.begin());
}

}  // namespace

void SimulatorModel::Configure(DatarefStore &store) {
    const std::string position = "sim/flightmodel/position/";
    const std::string overrides = "sim/operation/override/";
    for (const Coverage &coverage : kCoverage) {
        Dataref *value = store.ByName(coverage.value);
        if (value == nullptr) continue;
        Covered *entry = nullptr;
        for (Covered &existing : covered_)
            if (existing.value == value) entry = &existing;
        if (entry == nullptr) {
            covered_.emplace_back();
            entry = &covered_.back();
            entry->value = value;
            TakeOwn(*entry);
        }
        // A value whose override this version lacks is always the simulator's.
        if (Dataref * override = store.ByName(overrides + coverage.override)) entry->overrides.push_back(override);
    }
    path_.override = store.ByName(overrides + "override_planepath");
    for (int axis = 0; axis < 3; ++axis) {
        path_.position[axis] = store.ByName(position + kPosition[axis]);
        path_.velocity[axis] = store.ByName(position + kVelocity[axis]);
        path_.attitude[axis] = store.ByName(position + kAttitude[axis]);
        path_.ownPosition[axis] = Value(path_.position[axis]);
        path_.ownAttitude[axis] = Value(path_.attitude[axis]);
    }
    derived_.latRef = store.ByName(position + "lat_ref");
    derived_.lonRef = store.ByName(position + "lon_ref");
    derived_.latitude = store.ByName(position + "latitude");
    derived_.longitude = store.ByName(position + "longitude");
    derived_.elevation = store.ByName(position + "elevation");
    derived_.heightAboveGround = store.ByName(position + "y_agl");
    derived_.verticalSpeed = store.ByName(position + "vh_ind");
    derived_.verticalSpeedFpm = store.ByName(position + "vh_ind_fpm");
    derived_.groundSpeed = store.ByName(position + "groundspeed");
    derived_.mach = store.ByName("sim/flightmodel/misc/machno");
    derived_.flightPathHeading = store.ByName(position + "hpath");
    derived_.flightPathPitch = store.ByName(position + "vpath");
    derived_.alpha = store.ByName(position + "alpha");
    derived_.trueHeading = store.ByName(position + "true_psi");
    clock_.runningTime = store.ByName("sim/time/total_running_time_sec");
    clock_.paused = store.ByName("sim/time/paused");
    clock_.speed = store.ByName("sim/time/sim_speed");
    configured_ = true;
}

void SimulatorModel::TookSimulatorValue(const Dataref &ref) {
    derivedFrom_.fill(std::numeric_limits<double>::quiet_NaN());  // derive again
    for (Covered &covered : covered_)
        if (covered.value == &ref) TakeOwn(covered);
    for (int axis = 0; axis < 3; ++axis) {
        if (path_.position[axis] == &ref) path_.ownPosition[axis] = ref.scalar;
        if (path_.attitude[axis] == &ref) path_.ownAttitude[axis] = ref.scalar;
    }
}

void SimulatorModel::Forget(const Dataref &ref) {
    const auto drop = [&ref](Dataref *&pointer) {
        if (pointer == &ref) pointer = nullptr;
    };
    covered_.erase(std::remove_if(covered_.begin(), covered_.end(),
                                  [&ref](const Covered &covered) { return covered.value == &ref; }),
                   covered_.end());
    for (Covered &covered : covered_)
        covered.overrides.erase(std::remove(covered.overrides.begin(), covered.overrides.end(), &ref),
                                covered.overrides.end());
    drop(path_.override);
    drop(clock_.runningTime);
    drop(clock_.paused);
    drop(clock_.speed);
    flown_.Forget(ref);
    for (int axis = 0; axis < 3; ++axis) {
        drop(path_.position[axis]);
        drop(path_.velocity[axis]);
        drop(path_.attitude[axis]);
    }
    for (Dataref **derived :
         {&derived_.latRef, &derived_.lonRef, &derived_.latitude, &derived_.longitude, &derived_.elevation,
          &derived_.heightAboveGround, &derived_.verticalSpeed, &derived_.verticalSpeedFpm, &derived_.groundSpeed,
          &derived_.mach, &derived_.flightPathHeading, &derived_.flightPathPitch, &derived_.alpha,
          &derived_.trueHeading})
        drop(*derived);
}

void SimulatorModel::Step(double seconds) {
    if (!configured_) return;
    RunClock(seconds);
    if (!flown_.Flying()) {
        MoveAircraft(seconds);
        SetBackUnheld();
        Derive();
        return;
    }
    if (!Paused()) FlyOn();
    SetBackUnheld();
}

void SimulatorModel::Fly(FlownFlight flight, DatarefStore &store) { flown_.Fly(std::move(flight), store); }

bool SimulatorModel::Paused() const { return clock_.paused != nullptr && clock_.paused->scalar != 0; }

void SimulatorModel::RunClock(double seconds) {
    if (clock_.runningTime == nullptr || Paused()) return;
    const double speed = clock_.speed != nullptr ? std::max(1.0, clock_.speed->scalar) : 1.0;
    // A time someone set is taken as it is.
    if (static_cast<double>(static_cast<float>(clock_.seconds)) != clock_.runningTime->scalar)
        clock_.seconds = clock_.runningTime->scalar;
    clock_.seconds += seconds * speed;
    clock_.runningTime->StoreScalar(clock_.seconds);
}

// The flight's values at the simulator's time become its own.
void SimulatorModel::FlyOn() {
    for (Dataref *ref : flown_.Step(Value(clock_.runningTime))) TookSimulatorValue(*ref);
}

void SimulatorModel::MoveAircraft(double seconds) {
    const bool overridden = path_.override != nullptr && IsOn(path_.override);
    for (int axis = 0; axis < 3; ++axis) {
        Dataref *position = path_.position[axis];
        Dataref *attitude = path_.attitude[axis];
        if (overridden) {
            // The simulator takes what the plug-in drew as where the aircraft is.
            path_.ownPosition[axis] = Value(position);
            path_.ownAttitude[axis] = Value(attitude);
            continue;
        }
        path_.ownPosition[axis] += Value(path_.velocity[axis]) * seconds;
        Put(position, path_.ownPosition[axis]);
        Put(attitude, path_.ownAttitude[axis]);
    }
}

void SimulatorModel::SetBackUnheld() {
    for (Covered &covered : covered_) {
        Dataref &value = *covered.value;
        // Unwritten since it was the simulator's, it still is.
        if (value.writes == covered.writesSeen) continue;
        bool held = false;
        for (const Dataref *override : covered.overrides) held = held || IsOn(override);
        if (held) continue;
        if (value.Has(kFloatArrayType)) {
            CopyOver(covered.ownFloats, value.floats);
        } else if (value.Has(kIntArrayType)) {
            CopyOver(covered.ownInts, value.ints);
        } else {
            value.scalar = covered.ownScalar;
        }
        covered.writesSeen = value.writes;
    }
}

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
                                                       terrainMetres_};
    if (derivedFrom_ == inputs) return;
    derivedFrom_ = inputs;
    const ReferencePoint reference{Value(derived_.latRef), Value(derived_.lonRef)};
    const LocalPoint local{Value(path_.position[0]), Value(path_.position[1]), Value(path_.position[2])};
    const WorldPoint world = WorldFromLocal(reference, local);
    Put(derived_.latitude, world.latitude);
    Put(derived_.longitude, world.longitude);
    Put(derived_.elevation, world.elevation);
    Put(derived_.heightAboveGround, world.elevation - terrainMetres_);

    const double east = Value(path_.velocity[0]), up = Value(path_.velocity[1]), north = -Value(path_.velocity[2]);
    const double ground = std::hypot(east, north);
    const double speed = std::hypot(ground, up);
    Put(derived_.verticalSpeed, up);
    Put(derived_.verticalSpeedFpm, up * kFeetPerMetre * 60.0);
    Put(derived_.groundSpeed, ground);
    Put(derived_.mach, speed / SpeedOfSound(world.elevation));
    Put(derived_.trueHeading, Value(path_.attitude[2]));
    if (speed < kStillMetresPerSecond) return;
    const double pathPitch = std::atan2(up, ground) * kDegreesPerRadian;
    if (ground >= kStillMetresPerSecond) {
        const double heading = std::atan2(east, north) * kDegreesPerRadian;
        Put(derived_.flightPathHeading, heading < 0 ? heading + 360.0 : heading);
    }
    Put(derived_.flightPathPitch, pathPitch);
    Put(derived_.alpha, Value(path_.attitude[0]) - pathPitch);
}

}  // namespace simhost
