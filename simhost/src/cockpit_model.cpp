/*
 * Writes the cockpit's start values and then, each step, the air data worked out from the
 * aircraft's velocity and height. Configure looks the datarefs up once and keeps their pointers,
 * so it has to run before Step has anything to do. Forget drops a pointer and has to be called for
 * a dataref before it goes away, as Step would otherwise write through it.
 */
#include "cockpit_model.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

namespace simhost {
namespace {

// One metre a second is about 196.85 feet a minute.
constexpr double kFeetPerMinutePerMetrePerSecond = 60.0 / 0.3048;
// One metre a second is about 1.944 knots.
constexpr double kKnotsPerMetrePerSecond = 3600.0 / 1852.0;
const char kIndicatedAirspeed[] = "sim/flightmodel/position/indicated_airspeed";

// Air density over sea level's in the standard atmosphere.
double DensityRatio(double elevationMetres) {
    // Below 11000 m the base stays above 0.75, so pow never sees a negative one. Both formulas
    // give about 0.297 at 11000 m, so the ratio has no visible step there.
    if (elevationMetres < 11000.0) return std::pow(1.0 - 2.25577e-5 * std::max(elevationMetres, -1000.0), 4.25588);
    return 0.297076 * std::exp(-(elevationMetres - 11000.0) / 6341.62);
}
constexpr int kNormalPropMode = 1;

// A dataref the store lacks reads as 0, which lets Own do without null checks.
double Value(const Dataref *ref) { return ref != nullptr ? ref->scalar : 0.0; }

}  // namespace

const std::vector<OverrideCoverage> &CockpitCoverage() {
    static const std::vector<OverrideCoverage> coverage = {
        {"override_control_surfaces", "sim/flightmodel/controls/hstab1_elv1def"},
        {"override_control_surfaces", "sim/flightmodel/controls/hstab2_elv1def"},
        {"override_prop_mode", "sim/flightmodel/engine/ENGN_propmode"},
    };
    return coverage;
}

bool IsAirDataWithoutOverride(const DatarefStore &store, const std::string &name) {
    return name == kIndicatedAirspeed && store.ByName("sim/operation/override/override_ias") == nullptr;
}

void SetCockpitStartValues(DatarefStore &store) {
    if (Dataref *modes = store.ByName("sim/flightmodel/engine/ENGN_propmode"); modes != nullptr)
        modes->ints.assign(modes->ints.size(), kNormalPropMode);
    Dataref *count = store.ByName("sim/aircraft/controls/acf_flap_detents");
    Dataref *angles = store.ByName("sim/aircraft/controls/acf_flap_dn");
    // The size must be strictly greater: element 0 is the flaps-up angle, so four detents need
    // five elements. Count and angles are set together or not at all.
    if (count != nullptr && angles != nullptr && angles->floats.size() > std::size(kStartFlapDetents)) {
        count->StoreScalar(static_cast<double>(std::size(kStartFlapDetents)));
        angles->floats[0] = 0.0f;  // up
        std::copy(std::begin(kStartFlapDetents), std::end(kStartFlapDetents), angles->floats.begin() + 1);
    }
    if (Dataref *spoilers = store.ByName("sim/aircraft/controls/acf_splr_up"))
        spoilers->StoreScalar(kStartSpoilerTravel);
}

void CockpitModel::Configure(DatarefStore &store) {
    const std::string position = "sim/flightmodel/position/";
    const char *const velocity[] = {"local_vx", "local_vy", "local_vz"};
    for (int axis = 0; axis < 3; ++axis) velocity_[axis] = store.ByName(position + velocity[axis]);
    planePath_ = store.ByName("sim/operation/override/override_planepath");
    const struct {
        const char *name;
        Quantity quantity;
    } airData[] = {{"vh_ind_fpm", Quantity::VerticalSpeedFpm}, {"true_airspeed", Quantity::TrueAirspeed}};
    for (const auto &datum : airData)
        if (Dataref *value = store.ByName(position + datum.name)) airData_.push_back({value, datum.quantity});
    if (IsAirDataWithoutOverride(store, kIndicatedAirspeed))
        airData_.push_back({store.ByName(kIndicatedAirspeed), Quantity::IndicatedAirspeed});
    elevation_ = store.ByName(position + "elevation");
}

// Speed is the length of the whole velocity vector, climb included. Indicated airspeed scales it
// by the root of the density ratio: 100 m/s gives about 194 knots at sea level and about 106 at
// 11000 m.
double CockpitModel::Own(Quantity quantity) const {
    const double east = Value(velocity_[0]), up = Value(velocity_[1]), south = Value(velocity_[2]);
    switch (quantity) {
    case Quantity::VerticalSpeedFpm: return up * kFeetPerMinutePerMetrePerSecond;
    case Quantity::TrueAirspeed: return std::sqrt(east * east + up * up + south * south);
    case Quantity::IndicatedAirspeed:
        return std::sqrt(east * east + up * up + south * south) * std::sqrt(DensityRatio(Value(elevation_))) *
               kKnotsPerMetrePerSecond;
    }
    return 0.0;
}

void CockpitModel::Step() {
    const bool overridden = planePath_ != nullptr && !planePath_->ints.empty() && planePath_->ints[0] != 0;
    // The flight path overridden, the model computes no air data: what the
    // plug-in wrote holds, the rest stands still.
    if (overridden) return;
    for (AirDatum &datum : airData_) datum.value->StoreScalar(Own(datum.quantity));
}

void CockpitModel::Forget(const Dataref &ref) {
    for (Dataref *&axis : velocity_)
        if (axis == &ref) axis = nullptr;
    if (planePath_ == &ref) planePath_ = nullptr;
    if (elevation_ == &ref) elevation_ = nullptr;
    // The entry is erased rather than set to null because Step dereferences each value unchecked.
    airData_.erase(
        std::remove_if(airData_.begin(), airData_.end(), [&ref](const AirDatum &datum) { return datum.value == &ref; }),
        airData_.end());
}

}  // namespace simhost
