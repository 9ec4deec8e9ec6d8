#include "host/dataref_catalogue.h"

namespace tarnwick {

namespace {

constexpr int DatarefNameSize = 255;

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

constexpr char OverrideRefNames[OverrideRefCount][DatarefNameSize] = {
    "sim/operation/override/override_planepath",
    "sim/operation/override/override_joystick",
    "sim/operation/override/override_artstab",
    "sim/operation/override/override_flightcontrol",
    "sim/operation/override/override_joystick_heading",
    "sim/operation/override/override_joystick_pitch",
    "sim/operation/override/override_joystick_roll",
};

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
    "sim/aircraft/weight/m_fixed",
    "sim/aircraft/weight/m_fuel1",
    "sim/aircraft/weight/m_fuel2",
    "sim/aircraft/weight/m_fuel3",
    "sim/aircraft/weight/m_jettison",
};

// Each table holds exactly one name per handle of its enum: a missing name
// would leave the last entry empty.
static_assert(FlightRefNames[FlightRefCount - 1][0] != '\0', "one name per FlightRef");
static_assert(AircraftRefNames[AircraftRefCount - 1][0] != '\0', "one name per AircraftRef");
static_assert(OverrideRefNames[OverrideRefCount - 1][0] != '\0', "one name per OverrideRef");
static_assert(OutputRefNames[OutputRefCount - 1] != nullptr, "one name per OutputRef");
static_assert(OutputRefCount == 75 && RefLastSwitch - RefFirstSwitch + 1 == 36, "75 output names, 36 switches");

DatarefHandles Handles{};

template <int N>
void LookUpTable(const char (&names)[N][DatarefNameSize], XPLMDataRef (&handles)[N]) {
    for (int i = 0; i < N; ++i) handles[i] = XPLMFindDataRef(names[i]);
}

}  // namespace

const DatarefHandles &Datarefs() { return Handles; }

void LookUpDatarefs() {
    LookUpTable(FlightRefNames, Handles.Flight);
    LookUpTable(AircraftRefNames, Handles.Aircraft);
    LookUpTable(OverrideRefNames, Handles.Override);
    for (int i = 0; i < OutputRefCount; ++i) Handles.Output[i] = XPLMFindDataRef(OutputRefNames[i]);
}

}  // namespace tarnwick
