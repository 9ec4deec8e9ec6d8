// The driver's view of the cockpit: what the simulator draws it from.
#include <algorithm>
#include <string>

#include "host.h"

namespace simhost {
namespace {

// Elevation is held in metres: 304.8 m becomes 1000 feet.
constexpr double kFeetPerMetre = 1.0 / 0.3048;

const Dataref *Find(const std::string &name) { return TheHost().datarefs.ByName(name); }

// Has is true when at least one of the three bits matches, and all three types share the scalar
// field. A missing dataref or one with array types only reads as 0, so a profile without it still
// gives a usable cockpit.
double Number(const std::string &name) {
    const Dataref *ref = Find(name);
    return ref != nullptr && ref->Has(kIntType | kFloatType | kDoubleType) ? ref->scalar : 0.0;
}

float Float(const std::string &name) { return static_cast<float>(Number(name)); }

// Copies the first elements of an array dataref; the rest stay 0.
template <typename T, int N>
void Elements(const std::string &name, T (&out)[N]) {
    // N comes from the destination array, so callers pass no length. The copy stops at the shorter
    // of the two: a dataref of 2 elements read into 8 writes only the first 2. The rest are 0 only
    // because the caller's array was zeroed beforehand.
    const Dataref *ref = Find(name);
    if (ref == nullptr) return;
    if (ref->Has(kFloatArrayType))
        for (std::size_t i = 0; i < std::min<std::size_t>(N, ref->floats.size()); ++i)
            out[i] = static_cast<T>(ref->floats[i]);
    if (ref->Has(kIntArrayType))
        for (std::size_t i = 0; i < std::min<std::size_t>(N, ref->ints.size()); ++i)
            out[i] = static_cast<T>(ref->ints[i]);
}

}  // namespace

// Builds a snapshot by value: later dataref changes do not reach a Cockpit already returned. Every
// field is looked up by name on each call, so nothing here needs telling when a dataref is removed
// or retyped.
Cockpit ReadCockpit() {
    const std::string controls = "sim/flightmodel/controls/", position = "sim/flightmodel/position/";
    const std::string engine = "sim/flightmodel/engine/", acf = "sim/aircraft/controls/";
    const std::string lights = "sim/cockpit/electrical/";
    Cockpit cockpit;
    cockpit.YokePitch = Float("sim/joystick/yoke_pitch_ratio");
    cockpit.YokeRoll = Float("sim/joystick/yoke_roll_ratio");
    cockpit.YokeHeading = Float("sim/joystick/yoke_heading_ratio");
    cockpit.LeftAileron = Float(controls + "lail1def");
    cockpit.RightAileron = Float(controls + "rail1def");
    cockpit.LeftElevator = Float(controls + "hstab1_elv1def");
    cockpit.RightElevator = Float(controls + "hstab2_elv1def");
    cockpit.LeftRudder = Float(controls + "ldruddef");
    cockpit.RightRudder = Float(controls + "rdruddef");
    cockpit.LeftSpoiler = Float(controls + "lsplrdef");
    cockpit.RightSpoiler = Float(controls + "rsplrdef");
    // The handle and the deployed flaps are read from separate datarefs, so they can differ, for
    // instance while one has been written and the other has not.
    cockpit.FlapHandle = Float(controls + "flaprqst");
    cockpit.FlapsDeployed = Float(controls + "flaprat");
    cockpit.FlapDetents = static_cast<int>(Number(acf + "acf_flap_detents"));
    Elements(acf + "acf_flap_dn", cockpit.FlapDetentAngles);
    cockpit.GearHandleDown = static_cast<int>(Number("sim/cockpit/switches/gear_handle_status"));
    // A one-element array lets Elements do the bounds and type checks; only the first gear's value
    // is kept, and it stays 0 if the dataref is missing.
    float gear[1] = {};
    Elements("sim/aircraft/parts/acf_gear_deploy", gear);
    cockpit.GearDeployed = gear[0];
    // Any nonzero value counts as on, for this light and the ones below.
    cockpit.LandingLights = Number(lights + "landing_lights_on") != 0;
    cockpit.TaxiLight = Number(lights + "taxi_light_on") != 0;
    cockpit.BeaconLights = Number(lights + "beacon_lights_on") != 0;
    cockpit.NavLights = Number(lights + "nav_lights_on") != 0;
    cockpit.StrobeLights = Number(lights + "strobe_lights_on") != 0;
    Elements(engine + "ENGN_propmode", cockpit.PropMode);
    Elements(engine + "ENGN_N1_", cockpit.N1);
    Elements(engine + "ENGN_thro_use", cockpit.Throttle);
    cockpit.IndicatedAirspeed = Float(position + "indicated_airspeed");
    cockpit.TrueAirspeed = Float(position + "true_airspeed");
    cockpit.VerticalSpeedFpm = Float(position + "vh_ind_fpm");
    cockpit.AltitudeFeet = Number(position + "elevation") * kFeetPerMetre;
    cockpit.Heading = Float(position + "true_psi");
    cockpit.Pitch = Float(position + "theta");
    cockpit.Roll = Float(position + "phi");
    return cockpit;
}

}  // namespace simhost
