// The datarefs the host publishes at start, each with its real type and
// array size, and a few plausible starting values.
#include <algorithm>
#include <string>
#include <vector>

#include "cockpit_model.h"
#include "dataref_store.h"

namespace simhost {
namespace {

// One row of the table below, passed field by field to DatarefStore::Add.
struct Published {
    const char *name;
    // A set of type bits, not a single type: several can be combined with |, as kFloatDouble does.
    int types;
    // The number of elements for array types; the scalar rows carry 1.
    int arraySize;
};

// For values published as float and as double at once, such as the local position, where a plug-in
// may ask for either type.
constexpr int kFloatDouble = kFloatType | kDoubleType;

// SimulatorModel and SimulatorClock find their datarefs by exact name, so a row's spelling has to
// match theirs. A name they cannot find raises no error there: the pointer stays null, the value
// reads as 0 and writes to it are dropped. The type matters as well, since override_planepath is
// an int array and is judged by its element 0, while the joystick overrides are plain ints judged
// by their scalar.
const Published kFlightModel[] = {
    {"sim/flightmodel/position/local_x", kFloatDouble, 1},
    {"sim/flightmodel/position/local_y", kFloatDouble, 1},
    {"sim/flightmodel/position/local_z", kFloatDouble, 1},
    {"sim/flightmodel/position/lat_ref", kFloatType, 1},
    {"sim/flightmodel/position/lon_ref", kFloatType, 1},
    {"sim/flightmodel/position/theta", kFloatType, 1},
    {"sim/flightmodel/position/phi", kFloatType, 1},
    {"sim/flightmodel/position/psi", kFloatType, 1},
    {"sim/flightmodel/position/latitude", kFloatDouble, 1},
    {"sim/flightmodel/position/longitude", kFloatDouble, 1},
    {"sim/flightmodel/position/elevation", kFloatDouble, 1},
    {"sim/joystick/FC_ptch", kFloatType, 1},
    {"sim/joystick/FC_roll", kFloatType, 1},
    {"sim/joystick/FC_hdng", kFloatType, 1},
    {"sim/aircraft/engine/acf_throtmax_FWD", kFloatType, 1},
    {"sim/aircraft/engine/acf_throtmax_REV", kFloatType, 1},
    {"sim/flightmodel/controls/sbrkrat", kFloatType, 1},
    {"sim/flightmodel/controls/sbrkrqst", kFloatType, 1},
    {"sim/flightmodel/controls/lsplrdef", kFloatType, 1},
    {"sim/flightmodel/controls/rsplrdef", kFloatType, 1},
    {"sim/cockpit/switches/auto_brake_settings", kIntType, 1},
    {"sim/flightmodel/controls/l_brake_add", kFloatType, 1},
    {"sim/flightmodel/controls/r_brake_add", kFloatType, 1},
    {"sim/flightmodel/position/hpath", kFloatType, 1},
    {"sim/flightmodel/position/vpath", kFloatType, 1},
    {"sim/flightmodel/misc/machno", kFloatType, 1},
    {"sim/flightmodel/position/groundspeed", kFloatType, 1},
    {"sim/flightmodel/position/magnetic_variation", kFloatType, 1},
    {"sim/flightmodel/misc/h_ind", kFloatType, 1},
    {"sim/cockpit/gyros/the_vac_ind_deg", kFloatType, 1},
    {"sim/cockpit/gyros/phi_vac_ind_deg", kFloatType, 1},
    {"sim/cockpit/misc/over_outer_marker", kIntType, 1},
    {"sim/cockpit/misc/over_middle_marker", kIntType, 1},
    {"sim/cockpit/misc/over_inner_marker", kIntType, 1},
    {"sim/aircraft/controls/acf_elev_up", kFloatType, 1},
    {"sim/aircraft/controls/acf_elev_dn", kFloatType, 1},
    {"sim/aircraft/controls/acf_ail1_up", kFloatType, 1},
    {"sim/aircraft/controls/acf_ail1_dn", kFloatType, 1},
    {"sim/aircraft/controls/acf_rudd_lr", kFloatType, 1},
    {"sim/flightmodel/position/y_agl", kFloatType, 1},
    {"sim/weather/barometer_current_inhg", kFloatType, 1},
    {"sim/flightmodel/position/alpha", kFloatType, 1},
    {"sim/flightmodel/controls/elv_trim", kFloatType, 1},
    {"sim/flightmodel/controls/flaprat", kFloatType, 1},
    {"sim/flightmodel/controls/flaprqst", kFloatType, 1},
    {"sim/flightmodel/parts/nrml_force", kFloatArrayType, 73},
    {"sim/flightmodel/forces/faxil_prop", kFloatType, 1},
    {"sim/flightmodel/forces/fnrml_aero", kFloatType, 1},
    {"sim/flightmodel/forces/faxil_aero", kFloatType, 1},
    {"sim/flightmodel/position/indicated_airspeed", kFloatType, 1},
    {"sim/flightmodel/position/vh_ind", kFloatType, 1},
    {"sim/aircraft/parts/acf_gear_deploy", kFloatArrayType, 10},
    {"sim/aircraft/weight/m_fixed", kFloatType, 1},
    {"sim/aircraft/weight/m_fuel1", kFloatType, 1},
    {"sim/aircraft/weight/m_fuel2", kFloatType, 1},
    {"sim/aircraft/weight/m_fuel3", kFloatType, 1},
    {"sim/aircraft/weight/m_jettison", kFloatType, 1},
    {"sim/operation/override/override_planepath", kIntArrayType, 20},
    {"sim/operation/override/override_joystick", kIntType, 1},
    {"sim/operation/override/override_artstab", kIntType, 1},
    {"sim/operation/override/override_flightcontrol", kIntType, 1},
    {"sim/operation/override/override_joystick_heading", kIntType, 1},
    {"sim/operation/override/override_joystick_pitch", kIntType, 1},
    {"sim/operation/override/override_joystick_roll", kIntType, 1},
    {"sim/cockpit/electrical/generator_on", kIntArrayType, 8},
    {"sim/cockpit/engine/inverter_on", kIntArrayType, 2},
    {"sim/cockpit/engine/igniters_on", kIntArrayType, 8},
    {"sim/cockpit/engine/fuel_pump_on", kIntArrayType, 8},
    {"sim/graphics/misc/cockpit_light_level_r", kFloatType, 1},
    {"sim/graphics/misc/cockpit_light_level_g", kFloatType, 1},
    {"sim/graphics/misc/cockpit_light_level_b", kFloatType, 1},
};

// Per-engine values: float[8] each.
const char *const kEngineArrays[] = {
    "POINT_thrust", "ENGN_N1_",      "ENGN_N2_",       "ENGN_EPR",        "ENGN_ITT",    "ENGN_FF_",
    "ENGN_EGT",     "ENGN_oil_temp", "ENGN_oil_press", "ENGN_thro",       "ENGN_tacrad", "POINT_tacrad",
    "ENGN_CHT",     "ENGN_bat_amp",  "ENGN_bat_volt",  "ENGN_gen_amp",    "ENGN_MPR",    "ENGN_mixt",
    "ENGN_TRQ",     "ENGN_heat",     "ENGN_cowl",      "POINT_pitch_deg",
};

// Single int switches. "EFIFS_shows_weather" is the simulator's own spelling.
const char *const kIntSwitches[] = {
    "sim/cockpit/switches/gear_handle_status",
    "sim/cockpit/electrical/landing_lights_on",
    "sim/cockpit/switches/pitot_heat_on",
    "sim/cockpit/switches/anti_ice_on",
    "sim/cockpit/switches/anti_ice_prop_heat",
    "sim/cockpit/electrical/battery_on",
    "sim/cockpit/electrical/avionics_on",
    "sim/cockpit/electrical/beacon_lights_on",
    "sim/cockpit/electrical/nav_lights_on",
    "sim/cockpit/electrical/strobe_lights_on",
    "sim/cockpit/electrical/taxi_light_on",
    "sim/cockpit/engine/fuel_tank_selector",
    "sim/cockpit/switches/auto_feather_mode",
    "sim/cockpit/switches/yaw_damper_on",
    "sim/cockpit/switches/prop_sync_on",
    "sim/cockpit/switches/HSI_selector",
    "sim/cockpit/switches/RMI_selector",
    "sim/cockpit/switches/RMI_l_vor_adf_selector",
    "sim/cockpit/switches/RMI_r_vor_adf_selector",
    "sim/cockpit/switches/EFIS_dme_1_selector",
    "sim/cockpit/switches/EFIS_dme_2_selector",
    "sim/cockpit/switches/parachute_on",
    "sim/cockpit/switches/jato_on",
    "sim/cockpit/switches/arresting_gear",
    "sim/cockpit/switches/dumping_fuel",
    "sim/cockpit/switches/EFIS_map_mode",
    "sim/cockpit/switches/EFIS_map_range_selector",
    "sim/cockpit/switches/ECAM_mode",
    "sim/cockpit/switches/EFIFS_shows_weather",
    "sim/cockpit/switches/EFIS_shows_tcas",
    "sim/cockpit/switches/EFIS_shows_airports",
    "sim/cockpit/switches/EFIS_shows_waypoints",
    "sim/cockpit/switches/EFIS_shows_VORs",
    "sim/cockpit/switches/EFIS_shows_NDBs",
    "sim/cockpit/engine/APU_switch",
    "sim/cockpit/engine/APU_running",
    "sim/cockpit/pressure/bleed_air_on",
    "sim/cockpit/pressure/bleed_air_mode",
};

// A colour's name and its start value in one row, so the same table serves both to publish the
// dataref and to fill it.
struct InterfaceColor {
    const char *name;
    // Red, green and blue, each from 0 to 1 in the rows below.
    float rgb[3];
};

// The host's interface colours (float[3] each).
const InterfaceColor kInterfaceColors[] = {
    {"sim/graphics/colors/menu_dark_rgb", {0.10f, 0.13f, 0.15f}},
    {"sim/graphics/colors/menu_bkgnd_rgb", {0.19f, 0.24f, 0.26f}},
    {"sim/graphics/colors/menu_hilite_rgb", {0.30f, 0.40f, 0.45f}},
    {"sim/graphics/colors/menu_lite_rgb", {0.35f, 0.45f, 0.50f}},
    {"sim/graphics/colors/menu_text_rgb", {0.90f, 0.90f, 0.90f}},
    {"sim/graphics/colors/menu_text_disabled_rgb", {0.50f, 0.50f, 0.50f}},
    {"sim/graphics/colors/subtitle_text_rgb", {0.75f, 0.80f, 0.85f}},
    {"sim/graphics/colors/tab_front_rgb", {0.95f, 0.95f, 0.95f}},
    {"sim/graphics/colors/tab_back_rgb", {0.60f, 0.60f, 0.60f}},
    {"sim/graphics/colors/caption_text_rgb", {0.85f, 0.85f, 0.85f}},
    {"sim/graphics/colors/list_text_rgb", {0.80f, 0.85f, 0.90f}},
    {"sim/graphics/colors/glass_text_rgb", {0.70f, 0.95f, 0.70f}},
};

// Holds scalar values only. Array datarefs get their start values by separate code in
// SetStartValues.
struct StartValue {
    const char *name;
    // A double for every row, also for an int dataref such as gear_handle_status; StoreScalar
    // takes it in this form whatever the type.
    double value;
};

// Starting values of a plain aircraft on the ground; everything else is 0.
const StartValue kStartValues[] = {
    {"sim/aircraft/engine/acf_throtmax_FWD", 1.0},    {"sim/aircraft/engine/acf_throtmax_REV", 0.5},
    {"sim/aircraft/controls/acf_elev_up", 30.0},      {"sim/aircraft/controls/acf_elev_dn", 20.0},
    {"sim/aircraft/controls/acf_ail1_up", 25.0},      {"sim/aircraft/controls/acf_ail1_dn", 15.0},
    {"sim/aircraft/controls/acf_rudd_lr", 30.0},      {"sim/weather/barometer_current_inhg", 29.92},
    {"sim/graphics/misc/cockpit_light_level_r", 1.0}, {"sim/graphics/misc/cockpit_light_level_g", 1.0},
    {"sim/graphics/misc/cockpit_light_level_b", 1.0}, {"sim/cockpit/switches/gear_handle_status", 1.0},
};

}  // namespace

// Fills the store from the four tables and then sets the start values. A new dataref goes into the
// table that fits its type; one that should not start at 0 needs a start value as well.
void AddStandardDatarefs(DatarefStore &store) {
    for (const Published &ref : kFlightModel) store.Add(ref.name, ref.types, ref.arraySize);
    // The table holds only the last part of the name. ENGN_FF_ becomes
    // sim/flightmodel/engine/ENGN_FF_, underscore included, which is the spelling the override
    // coverage in the simulator model looks for.
    for (const char *engine : kEngineArrays)
        store.Add(std::string("sim/flightmodel/engine/") + engine, kFloatArrayType, 8);
    for (const char *name : kIntSwitches) store.Add(name, kIntType, 1);
    for (const InterfaceColor &color : kInterfaceColors) store.Add(color.name, kFloatArrayType, 3);
    // Has to come after the adding, because it finds the datarefs by name and passes over those
    // not yet in the store without a word.
    SetStartValues(store);
}

// Sets the listed values in a store that may have changed since the datarefs were added: each is
// looked up by name again, and a missing one is skipped. Datarefs without a start value are not
// touched, so this alone does not bring the whole store back to its first state. SimulatorModel
// copies its own values in Configure, so what is set before that call becomes the simulator's own.
void SetStartValues(DatarefStore &store) {
    // Colours are written element by element, so the type is tested first and the copy stops at
    // the shorter length. A colour retyped to two floats gets red and green only; one that is no
    // longer a float array is left alone.
    for (const InterfaceColor &color : kInterfaceColors)
        if (Dataref *ref = store.ByName(color.name); ref != nullptr && ref->Has(kFloatArrayType))
            std::copy(color.rgb, color.rgb + std::min<std::size_t>(3, ref->floats.size()), ref->floats.begin());
    // No type test is needed here, as StoreScalar is given the value in the same form for int and
    // float datarefs.
    for (const StartValue &start : kStartValues)
        if (Dataref *ref = store.ByName(start.name)) ref->StoreScalar(start.value);
    // Sets all gear legs to 1 to agree with the gear handle's start value of 1. The array keeps
    // its present length, ten elements as published above, and an empty one stays empty. The
    // floats are assigned directly, without telling SimulatorModel; after Configure the model's
    // own copy of this covered value would still be the earlier one until TookSimulatorValue is
    // called for it.
    if (Dataref *gear = store.ByName("sim/aircraft/parts/acf_gear_deploy"))
        gear->floats.assign(gear->floats.size(), 1.0f);
    // Runs last, so for a name that both set, the cockpit's value is the one that stays.
    SetCockpitStartValues(store);
}

}  // namespace simhost
