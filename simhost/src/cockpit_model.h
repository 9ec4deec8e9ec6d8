#pragma once
// What the simulator does to the cockpit each frame, beside the flight
// model (simulator_model.h), in the X-Plane profiles:
//  - the overrides of the surfaces beyond the seed's and of the propeller
//    mode (CockpitCoverage): without them the model sets the elevators and
//    the reversers back to its own;
//  - the air data the plug-in may feed (vh_ind_fpm, true_airspeed where
//    writable, and indicated_airspeed where no override covers it: in 11):
//    the model shows its own, from the aircraft's velocity and height, each
//    frame; while the flight path is overridden it computes none, so a value
//    written holds and one not written stands still;
//  - the simulated aircraft's cockpit at start: propellers in normal mode,
//    four flap detents and spoilers (SetCockpitStartValues).
#include <string>
#include <vector>

#include "dataref_store.h"

namespace simhost {

// A value an override hands to plug-ins.
struct OverrideCoverage {
    const char *override;  // under sim/operation/override/
    const char *value;
};

// The cockpit's values and their overrides, beyond the flight model's own list.
const std::vector<OverrideCoverage> &CockpitCoverage();
// True for air data the plug-in may feed that no override of this version
// covers: the cockpit model's, which the flight model does not set back.
bool IsAirDataWithoutOverride(const DatarefStore &store, const std::string &name);

// The simulated aircraft's flap detents (acf_flap_dn beyond up) and spoiler travel, degrees.
constexpr float kStartFlapDetents[] = {5.0f, 15.0f, 30.0f, 40.0f};
constexpr float kStartSpoilerTravel = 60.0f;
// Sets the cockpit's start values in the datarefs the store has.
void SetCockpitStartValues(DatarefStore &store);

class CockpitModel {
public:
    void Configure(DatarefStore &store);
    // After the flight model's step: the model's own air data where it computes them.
    void Step();
    void Forget(const Dataref &ref);

private:
    enum class Quantity { VerticalSpeedFpm, TrueAirspeed, IndicatedAirspeed };
    struct AirDatum {
        Dataref *value = nullptr;
        Quantity quantity;
    };
    double Own(Quantity quantity) const;

    Dataref *planePath_ = nullptr;  // override_planepath, element 0
    Dataref *velocity_[3] = {};     // local_vx, local_vy, local_vz
    Dataref *elevation_ = nullptr;  // metres
    std::vector<AirDatum> airData_;
};

}  // namespace simhost
