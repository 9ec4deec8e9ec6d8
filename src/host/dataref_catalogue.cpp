/*
 * Turns tables of X-Plane dataref names into the handles through which the plug-in reaches the
 * simulator, one lookup per slot, kept in a single shared set. LookUpDatarefs fills that set and
 * Datarefs hands it out read-only; until the first has run, the set holds nulls. Names from the
 * flight, aircraft, override and most output slots pass through a table of version changes, which
 * may keep, replace or withdraw a name under X-Plane 11 or 12. The weights instead try an older
 * name when the first is missing, and two further tables serve only X-Plane 11 and later. A null
 * handle is an ordinary result that users of the set have to expect.
 */
#include "host/dataref_catalogue.h"

#include <cstring>

#include "host/host_facts.h"
#include "host/simulator_log.h"

namespace tarnwick {

namespace {

// Room for a name and its terminator in one row. A longer literal does not compile, and a shorter
// one leaves the rest of its row zero, which the checks on the last row below rely on.
constexpr int DatarefNameSize = 255;

// The position in the table is the link to the handle: row i fills Handles.Flight[i], so the rows
// must stand in the order of the enum. Too many rows fail to compile and too few trip the check
// below, but two swapped rows compile and silently exchange their handles. Latitude, longitude,
// elevation, hpath, vpath, machno and groundspeed stay null from X-Plane 11 on, through
// NameChanges.
constexpr char FlightRefNames[FlightRefCount][DatarefNameSize] = {
    "sim/flightmodel/position/local_x",
    "sim/flightmodel/position/local_y",
    "sim/flightmodel/position/local_z",
    "sim/flightmodel/position/lat_ref",
    "sim/flightmodel/position/lon_ref",
    "sim/flightmodel/position/theta",
    "sim/flightmodel/position/phi",
    "sim/flightmodel/position/psi",
    "sim/flightmodel/position/latitude",
    "sim/flightmodel/position/longitude",
    "sim/flightmodel/position/elevation",
    "sim/joystick/FC_ptch",
    "sim/joystick/FC_roll",
    "sim/joystick/FC_hdng",
    "sim/aircraft/engine/acf_throtmax_FWD",
    "sim/aircraft/engine/acf_throtmax_REV",
    "sim/flightmodel/controls/sbrkrat",
    "sim/flightmodel/controls/sbrkrqst",
    "sim/flightmodel/controls/lsplrdef",
    "sim/flightmodel/controls/rsplrdef",
    "sim/cockpit/switches/auto_brake_settings",
    "sim/flightmodel/controls/l_brake_add",
    "sim/flightmodel/controls/r_brake_add",
    "sim/flightmodel/position/hpath",
    "sim/flightmodel/position/vpath",
    "sim/flightmodel/misc/machno",
    "sim/flightmodel/position/groundspeed",
    "sim/flightmodel/position/magnetic_variation",
    "sim/flightmodel/misc/h_ind",
    "sim/cockpit/gyros/the_vac_ind_deg",
    "sim/cockpit/gyros/phi_vac_ind_deg",
    "sim/cockpit/misc/over_outer_marker",
    "sim/cockpit/misc/over_middle_marker",
    "sim/cockpit/misc/over_inner_marker",
};

// Same order rule as above, for Handles.Aircraft. From X-Plane 11 on y_agl, alpha and nrml_force
// have no handle, and the two aero forces have none in 11 alone. In 12 the barometer slot holds a
// dataref in pascals instead of inches of mercury, so a value meant for this handle depends on the
// version.
constexpr char AircraftRefNames[AircraftRefCount][DatarefNameSize] = {
    "sim/aircraft/controls/acf_elev_up",
    "sim/aircraft/controls/acf_elev_dn",
    "sim/aircraft/controls/acf_ail1_up",
    "sim/aircraft/controls/acf_ail1_dn",
    "sim/aircraft/controls/acf_rudd_lr",
    "sim/flightmodel/position/y_agl",
    "sim/weather/barometer_current_inhg",
    "sim/flightmodel/position/alpha",
    "sim/flightmodel/controls/elv_trim",
    "sim/flightmodel/controls/flaprat",
    "sim/flightmodel/parts/nrml_force",
    "sim/flightmodel/forces/faxil_prop",
    "sim/flightmodel/forces/fnrml_aero",
    "sim/flightmodel/forces/faxil_aero",
    "sim/flightmodel/position/indicated_airspeed",
};

// None of these names has a row in NameChanges, so they are looked up as written in every version.
constexpr char OverrideRefNames[OverrideRefCount][DatarefNameSize] = {
    "sim/operation/override/override_planepath",        "sim/operation/override/override_joystick",
    "sim/operation/override/override_artstab",          "sim/operation/override/override_flightcontrol",
    "sim/operation/override/override_joystick_heading", "sim/operation/override/override_joystick_pitch",
    "sim/operation/override/override_joystick_roll",
};

// Pointers rather than fixed rows, so an entry left out is null and not an empty row. POINT_thrust
// stands here twice on purpose, giving two slots the same dataref. The five weights must remain
// the last entries, from RefFixedMass on, because LookUpOutputs treats everything from there as a
// weight.
constexpr const char *OutputRefNames[OutputRefCount] = {
    "sim/flightmodel/engine/POINT_thrust",
    "sim/flightmodel/engine/ENGN_N1_",
    "sim/flightmodel/engine/ENGN_N2_",
    "sim/flightmodel/engine/ENGN_EPR",
    "sim/flightmodel/engine/ENGN_ITT",
    "sim/flightmodel/engine/POINT_thrust",
    "sim/flightmodel/engine/ENGN_FF_",
    "sim/flightmodel/engine/ENGN_EGT",
    "sim/flightmodel/engine/ENGN_oil_temp",
    "sim/flightmodel/engine/ENGN_oil_press",
    "sim/flightmodel/engine/ENGN_thro",
    "sim/flightmodel/position/indicated_airspeed",
    "sim/flightmodel/position/vh_ind",
    "sim/aircraft/parts/acf_gear_deploy",
    "sim/cockpit/switches/gear_handle_status",
    "sim/flightmodel/controls/flaprqst",
    "sim/flightmodel/controls/flaprat",
    "sim/cockpit/electrical/landing_lights_on",
    "sim/flightmodel/engine/ENGN_tacrad",
    "sim/flightmodel/engine/POINT_tacrad",
    "sim/flightmodel/engine/ENGN_CHT",
    "sim/flightmodel/engine/ENGN_bat_amp",
    "sim/flightmodel/engine/ENGN_bat_volt",
    "sim/flightmodel/engine/ENGN_gen_amp",
    "sim/flightmodel/engine/ENGN_MPR",
    "sim/flightmodel/engine/ENGN_mixt",
    "sim/flightmodel/engine/ENGN_TRQ",
    "sim/flightmodel/engine/ENGN_heat",
    "sim/flightmodel/engine/ENGN_cowl",
    "sim/flightmodel/engine/POINT_pitch_deg",
    "sim/cockpit/electrical/generator_on",
    "sim/cockpit/engine/inverter_on",
    "sim/cockpit/engine/igniters_on",
    "sim/cockpit/engine/fuel_pump_on",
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
    "sim/cockpit/switches/EFIFS_shows_weather",  // "EFIFS" is the host's spelling
    "sim/cockpit/switches/EFIS_shows_tcas",
    "sim/cockpit/switches/EFIS_shows_airports",
    "sim/cockpit/switches/EFIS_shows_waypoints",
    "sim/cockpit/switches/EFIS_shows_VORs",
    "sim/cockpit/switches/EFIS_shows_NDBs",
    "sim/cockpit/engine/APU_switch",
    "sim/cockpit/engine/APU_running",
    "sim/cockpit/pressure/bleed_air_on",
    "sim/cockpit/pressure/bleed_air_mode",
    "sim/flightmodel/weight/m_fixed",
    "sim/flightmodel/weight/m_fuel1",
    "sim/flightmodel/weight/m_fuel2",
    "sim/flightmodel/weight/m_fuel3",
    "sim/flightmodel/weight/m_jettison",
};

// The names older hosts publish the weights under, looked up where the
// sim/flightmodel/weight/ ones are missing; by OutputRef from RefFixedMass.
constexpr const char *OlderWeightNames[] = {
    "sim/aircraft/weight/m_fixed", "sim/aircraft/weight/m_fuel1",    "sim/aircraft/weight/m_fuel2",
    "sim/aircraft/weight/m_fuel3", "sim/aircraft/weight/m_jettison",
};
// Keeps the index in LookUpWeight inside the older table: with 75 outputs and five weights
// RefFixedMass is 70, and 75 - 70 = 5. An output added after the weights would break this.
static_assert(sizeof OlderWeightNames / sizeof OlderWeightNames[0] == OutputRefCount - RefFixedMass,
              "one older name per weight");

// Stands for the catalogue's own name in NameChanges.
constexpr const char *SameName = "";

// The catalogue's names that X-Plane 11 or 12 hold differently: null where
// that version has nothing the plug-in may write under it (read-only there,
// or deprecated with no successor), else the name to look up.
struct NameChange {
    // In NameChanges this is the full dataref name that is searched for; in the CurrentRef and
    // CockpitRef tables it is only a label for the row and is never looked up.
    const char *Name;
    // Used when the simulator is 11 or later but not yet 12.
    const char *InXPlane11;
    // Used for 12 and for anything later.
    const char *InXPlane12;
};

// A row takes effect only if its first name matches a catalogue name to the letter; a misspelt one
// is never found and the catalogue's name stays in use. Names without a row are the same in all
// versions. The weights and the second thrust handle are looked up without this table, so a row
// for them would change nothing.
constexpr NameChange NameChanges[] = {
    // Read-only: the simulator derives them from local_x/y/z and local_vx/vy/vz.
    {"sim/flightmodel/position/latitude", nullptr, nullptr},
    {"sim/flightmodel/position/longitude", nullptr, nullptr},
    {"sim/flightmodel/position/elevation", nullptr, nullptr},
    {"sim/flightmodel/position/y_agl", nullptr, nullptr},
    {"sim/flightmodel/position/hpath", nullptr, nullptr},
    {"sim/flightmodel/position/vpath", nullptr, nullptr},
    {"sim/flightmodel/position/alpha", nullptr, nullptr},
    {"sim/flightmodel/position/vh_ind", nullptr, nullptr},
    {"sim/flightmodel/position/groundspeed", nullptr, nullptr},
    {"sim/flightmodel/misc/machno", nullptr, nullptr},
    {"sim/flightmodel/parts/nrml_force", nullptr, nullptr},
    // Read-only in 11 only.
    {"sim/flightmodel/engine/ENGN_oil_temp", nullptr, SameName},
    {"sim/flightmodel/forces/faxil_aero", nullptr, SameName},
    {"sim/flightmodel/forces/fnrml_aero", nullptr, SameName},
    // Replaced in 12: the degrees C come from CurrentRef's successors.
    {"sim/flightmodel/engine/ENGN_ITT", SameName, nullptr},
    {"sim/flightmodel/engine/ENGN_EGT", SameName, nullptr},
    {"sim/flightmodel/engine/ENGN_CHT", SameName, nullptr},
    {"sim/cockpit/switches/EFIFS_shows_weather", SameName, "sim/cockpit/switches/EFIS_shows_weather"},
    {"sim/weather/barometer_current_inhg", SameName, "sim/weather/aircraft/barometer_current_pas"},
    // Deprecated in 12 with no successor that means the same.
    {"sim/cockpit/switches/anti_ice_on", SameName, nullptr},
    {"sim/cockpit/switches/EFIS_map_mode", SameName, nullptr},
    {"sim/cockpit/pressure/bleed_air_on", SameName, nullptr},
};

// The CurrentRef names in X-Plane 11 and in 12 (null: that version has none to write).
constexpr NameChange CurrentRefNames[CurrentRefCount] = {
    {"local_vx", "sim/flightmodel/position/local_vx", "sim/flightmodel/position/local_vx"},
    {"local_vy", "sim/flightmodel/position/local_vy", "sim/flightmodel/position/local_vy"},
    {"local_vz", "sim/flightmodel/position/local_vz", "sim/flightmodel/position/local_vz"},
    {"throttle used", "sim/flightmodel/engine/ENGN_thro_use", "sim/flightmodel/engine/ENGN_thro_use"},
    {"prop pitch used", "sim/flightmodel/engine/POINT_pitch_deg_use", "sim/flightmodel/engine/POINT_pitch_deg_use"},
    {"ITT", "sim/flightmodel/engine/ENGN_ITT_c", "sim/flightmodel2/engines/ITT_deg_cel"},
    {"EGT", "sim/flightmodel/engine/ENGN_EGT_c", "sim/flightmodel2/engines/EGT_deg_cel"},
    // 11 has no override for head and oil temperatures: its own values stand.
    {"CHT", nullptr, "sim/flightmodel2/engines/CHT_deg_cel"},
    {"oil temperature", nullptr, "sim/flightmodel/engine/ENGN_oil_temp_c"},
    {"left toe brake", "sim/cockpit2/controls/left_brake_ratio", "sim/cockpit2/controls/left_brake_ratio"},
    {"right toe brake", "sim/cockpit2/controls/right_brake_ratio", "sim/cockpit2/controls/right_brake_ratio"},
    {"attitude quaternion", "sim/flightmodel/position/q", "sim/flightmodel/position/q"},
    {"roll rate", "sim/flightmodel/position/P", "sim/flightmodel/position/P"},
    {"pitch rate", "sim/flightmodel/position/Q", "sim/flightmodel/position/Q"},
    {"yaw rate", "sim/flightmodel/position/R", "sim/flightmodel/position/R"},
    {"paused", "sim/time/paused", "sim/time/paused"},
    {"in replay", "sim/time/is_in_replay", "sim/time/is_in_replay"},
    {"time acceleration", "sim/time/sim_speed", "sim/time/sim_speed"},
    {"throttles", "sim/operation/override/override_throttles", "sim/operation/override/override_throttles"},
    {"mixture", "sim/operation/override/override_mixture", "sim/operation/override/override_mixture"},
    {"prop pitch", "sim/operation/override/override_prop_pitch", "sim/operation/override/override_prop_pitch"},
    {"fuel flow", "sim/operation/override/override_fuel_flow", "sim/operation/override/override_fuel_flow"},
    {"ITT and EGT", "sim/operation/override/override_itt_egt", "sim/operation/override/override_itt_egt"},
    {"CHT and oil", nullptr, "sim/operation/override/override_cht_oilt"},
    {"airspeed", nullptr, "sim/operation/override/override_ias"},
    {"gear and brakes", "sim/operation/override/override_gearbrake", "sim/operation/override/override_gearbrake"},
    {"toe brakes", "sim/operation/override/override_toe_brakes", "sim/operation/override/override_toe_brakes"},
};

// The CockpitRef names in X-Plane 11 and in 12 (null: that version has none to write).
constexpr NameChange CockpitRefNames[CockpitRefCount] = {
    {"yoke pitch", "sim/joystick/yoke_pitch_ratio", "sim/joystick/yoke_pitch_ratio"},
    {"yoke roll", "sim/joystick/yoke_roll_ratio", "sim/joystick/yoke_roll_ratio"},
    {"yoke heading", "sim/joystick/yoke_heading_ratio", "sim/joystick/yoke_heading_ratio"},
    {"left aileron", "sim/flightmodel/controls/lail1def", "sim/flightmodel/controls/lail1def"},
    {"right aileron", "sim/flightmodel/controls/rail1def", "sim/flightmodel/controls/rail1def"},
    {"left elevator", "sim/flightmodel/controls/hstab1_elv1def", "sim/flightmodel/controls/hstab1_elv1def"},
    {"right elevator", "sim/flightmodel/controls/hstab2_elv1def", "sim/flightmodel/controls/hstab2_elv1def"},
    {"left rudder", "sim/flightmodel/controls/ldruddef", "sim/flightmodel/controls/ldruddef"},
    {"right rudder", "sim/flightmodel/controls/rdruddef", "sim/flightmodel/controls/rdruddef"},
    {"prop mode", "sim/flightmodel/engine/ENGN_propmode", "sim/flightmodel/engine/ENGN_propmode"},
    {"vertical speed", "sim/flightmodel/position/vh_ind_fpm", "sim/flightmodel/position/vh_ind_fpm"},
    // Read-only in 11: the simulator's own.
    {"true airspeed", nullptr, "sim/flightmodel/position/true_airspeed"},
    {"flap detents", "sim/aircraft/controls/acf_flap_detents", "sim/aircraft/controls/acf_flap_detents"},
    {"flap angles", "sim/aircraft/controls/acf_flap_dn", "sim/aircraft/controls/acf_flap_dn"},
    {"spoiler travel", "sim/aircraft/controls/acf_splr_up", "sim/aircraft/controls/acf_splr_up"},
    {"surfaces", "sim/operation/override/override_control_surfaces",
     "sim/operation/override/override_control_surfaces"},
    {"prop mode override", "sim/operation/override/override_prop_mode", "sim/operation/override/override_prop_mode"},
};

// Each table holds exactly one name per handle of its enum: a missing name
// would leave the last entry empty.
static_assert(FlightRefNames[FlightRefCount - 1][0] != '\0', "one name per FlightRef");
// Rows without an initializer are filled with zeros, so an empty first character in the last row
// means that the table is short.
static_assert(AircraftRefNames[AircraftRefCount - 1][0] != '\0', "one name per AircraftRef");
static_assert(OverrideRefNames[OverrideRefCount - 1][0] != '\0', "one name per OverrideRef");
// A missing pointer is null, hence the different test from the character tables.
static_assert(OutputRefNames[OutputRefCount - 1] != nullptr, "one name per OutputRef");
// Tests the label, since a null version name is a legitimate entry.
static_assert(CockpitRefNames[CockpitRefCount - 1].Name != nullptr, "one name per CockpitRef");
// Adding or removing an output has to be a deliberate change here too. The switches are counted
// with both ends included, hence the + 1.
static_assert(OutputRefCount == 75 && RefLastSwitch - RefFirstSwitch + 1 == 36, "75 output names, 36 switches");

// Zeroed at start, so each handle is null before the first lookup. Only the functions in this
// namespace and LookUpDatarefs write to it.
DatarefHandles Handles{};

// The name this simulator holds the catalogue's name under; null for none.
const char *NameInThisSimulator(const char *name) {
    // Before 11 the catalogue's names stand unchanged and the table is not consulted.
    if (!IsXPlane11OrLater()) return name;
    for (const NameChange &change : NameChanges) {
        // Compares the text, because the name may lie in a row of a character table and its
        // address would match nothing.
        if (std::strcmp(change.Name, name) != 0) continue;
        const char *changed = IsXPlane12OrLater() ? change.InXPlane12 : change.InXPlane11;
        // Compares pointers, not text: SameName is a marker known by its address. For ENGN_ITT, 11
        // finds the marker and returns the name itself, while 12 finds null and returns null.
        return changed == SameName ? name : changed;
    }
    return name;
}

// The handle of a name this simulator holds (null for none), its absence logged.
XPLMDataRef LookUp(const char *name) {
    // A name withdrawn for this version is expected to be absent, so it gives null without a log
    // entry.
    if (name == nullptr) return nullptr;
    XPLMDataRef handle = XPLMFindDataRef(name);
    // Logs the name that was really searched for, which in 12 can be the successor and not the
    // catalogue's own.
    if (handle == nullptr) LogMissingDataref(name);
    return handle;
}

XPLMDataRef LookUpAsThisSimulatorHoldsIt(const char *name) { return LookUp(NameInThisSimulator(name)); }

// N is deduced from both arrays, so a name table and a handle array of different lengths do not
// compile.
template <int N>
void LookUpTable(const char (&names)[N][DatarefNameSize], XPLMDataRef (&handles)[N]) {
    for (int i = 0; i < N; ++i) handles[i] = LookUpAsThisSimulatorHoldsIt(names[i]);
}

// The weights under either name; only both missing is logged.
XPLMDataRef LookUpWeight(int ref) {
    XPLMDataRef handle = XPLMFindDataRef(OutputRefNames[ref]);
    if (handle != nullptr) return handle;
    // The older table starts at the first weight: output 72 gives 72 - 70 = 2, which is m_fuel2 in
    // both tables.
    handle = XPLMFindDataRef(OlderWeightNames[ref - RefFixedMass]);
    // Reports the current name only, so one missing weight makes one entry.
    if (handle == nullptr) LogMissingDataref(OutputRefNames[ref]);
    return handle;
}

// Runs upwards through the enum, so the first thrust slot has been looked up before the second one
// skips the logging.
void LookUpOutputs() {
    for (int i = 0; i < OutputRefCount; ++i) {
        if (i >= RefFixedMass) {
            Handles.Output[i] = LookUpWeight(i);
        } else if (i == RefThrustSecond) {
            // The thrust array's second handle: its name was looked up (and logged) first.
            Handles.Output[i] = XPLMFindDataRef(OutputRefNames[i]);
        } else {
            Handles.Output[i] = LookUpAsThisSimulatorHoldsIt(OutputRefNames[i]);
        }
    }
}

// The handles of a table that only X-Plane 11 and later hold: null below.
template <int N>
void LookUpFromXPlane11(const NameChange (&names)[N], XPLMDataRef (&handles)[N]) {
    // A null name for the running version, such as CHT in 11, passes through LookUp as a null
    // handle with nothing logged. Below 11 nothing is searched for at all.
    for (int i = 0; i < N; ++i)
        handles[i] = IsXPlane11OrLater() ? LookUp(IsXPlane12OrLater() ? names[i].InXPlane12 : names[i].InXPlane11)
                                         : nullptr;
}

}  // namespace

// Returns the live set and not a copy, so a reference kept by a caller shows the results of a
// later lookup. A null in it does not tell whether the simulator lacks the dataref or the tables
// withhold it.
const DatarefHandles &Datarefs() { return Handles; }

// Overwrites each slot, so it can be run again to refresh the handles. The version tests choose
// the names, so they must already give the right answer when this is called.
void LookUpDatarefs() {
    LookUpTable(FlightRefNames, Handles.Flight);
    LookUpTable(AircraftRefNames, Handles.Aircraft);
    LookUpTable(OverrideRefNames, Handles.Override);
    LookUpOutputs();
    LookUpFromXPlane11(CurrentRefNames, Handles.Current);
    LookUpFromXPlane11(CockpitRefNames, Handles.Cockpit);
}

}  // namespace tarnwick
