/*
 * Maps simulator datarefs to places inside a FrameReadBack, and moves single values in and out of
 * those places. The constant table carries the knowledge: each row holds a name for simulators
 * before X-Plane 12 and one for X-Plane 12, the value's type, and the byte offset and stride of
 * its field. ReadBackName picks the name, while ReadBackValue and SetReadBackValue find an
 * element's bytes through ByteOf and convert between the stored type and double. Code that walks
 * the rows therefore needs no knowledge of separate fields. The functions keep no state and touch
 * only the FrameReadBack they are given. A row's type and offset must agree with the field it
 * points at, because the copies work on raw bytes and check neither.
 */
#include "recording/readback_datarefs.h"

#include <cstdint>
#include <cstring>

#include "base/conversions.h"

namespace tarnwick {

// The writer's datarefs in its order, then those it leaves to the simulator.
// X-Plane 12 holds the temperatures in degrees C only (the Celsius rows), and
// has none the writer uses for the deprecated switches.
const ReadBackDataref ReadBackDatarefs[] = {
    {"sim/flightmodel/position/latitude", "sim/flightmodel/position/latitude", ReadBackType::Double, 0, 1,
     offsetof(FrameReadBack, Frame.Position.Latitude), 0},
    {"sim/flightmodel/position/longitude", "sim/flightmodel/position/longitude", ReadBackType::Double, 0, 1,
     offsetof(FrameReadBack, Frame.Position.Longitude), 0},
    {"sim/flightmodel/position/elevation", "sim/flightmodel/position/elevation", ReadBackType::Double, 0, 1,
     offsetof(FrameReadBack, Frame.Position.ElevationMetres), 0},
    {"sim/flightmodel/position/theta", "sim/flightmodel/position/theta", ReadBackType::Float, 0, 1,
     offsetof(FrameReadBack, Frame.Attitude.Pitch), 0},
    {"sim/flightmodel/position/phi", "sim/flightmodel/position/phi", ReadBackType::Float, 0, 1,
     offsetof(FrameReadBack, Frame.Attitude.Roll), 0},
    {"sim/flightmodel/position/psi", "sim/flightmodel/position/psi", ReadBackType::Float, 0, 1,
     offsetof(FrameReadBack, Frame.Attitude.Heading), 0},
    {"sim/joystick/FC_ptch", "sim/joystick/FC_ptch", ReadBackType::Float, 0, 1,
     offsetof(FrameReadBack, Frame.Commands.Pitch), 0},
    {"sim/joystick/FC_roll", "sim/joystick/FC_roll", ReadBackType::Float, 0, 1,
     offsetof(FrameReadBack, Frame.Commands.Roll), 0},
    {"sim/joystick/FC_hdng", "sim/joystick/FC_hdng", ReadBackType::Float, 0, 1,
     offsetof(FrameReadBack, Frame.Commands.Yaw), 0},
    {"sim/flightmodel/position/y_agl", "sim/flightmodel/position/y_agl", ReadBackType::Float, 0, 1,
     offsetof(FrameReadBack, Frame.HeightAboveGroundMetres), 0},
    {"sim/flightmodel/controls/flaprqst", "sim/flightmodel/controls/flaprqst", ReadBackType::Float, 0, 1,
     offsetof(FrameReadBack, Frame.FlapDetentRatio), 0},
    {"sim/flightmodel/controls/flaprat", "sim/flightmodel/controls/flaprat", ReadBackType::Float, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.FlapRatio), 0},
    {"sim/aircraft/parts/acf_gear_deploy", "sim/aircraft/parts/acf_gear_deploy", ReadBackType::FloatArray, 0, 1,
     offsetof(FrameReadBack, GearDeployment), 0},
    {"sim/cockpit/electrical/landing_lights_on", "sim/cockpit/electrical/landing_lights_on", ReadBackType::Int, 0, 1,
     offsetof(FrameReadBack, LandingLights), 0},
    {"sim/flightmodel/controls/sbrkrat", "sim/flightmodel/controls/sbrkrat", ReadBackType::Float, 0, 1,
     offsetof(FrameReadBack, SpeedBrakeRatio), 0},
    {"sim/flightmodel/controls/sbrkrqst", "sim/flightmodel/controls/sbrkrqst", ReadBackType::Float, 0, 1,
     offsetof(FrameReadBack, SpeedBrakeRequest), 0},
    {"sim/cockpit/switches/auto_brake_settings", "sim/cockpit/switches/auto_brake_settings", ReadBackType::Int, 0, 1,
     offsetof(FrameReadBack, AutoBrakeSetting), 0},
    {"sim/aircraft/engine/acf_num_engines", "sim/aircraft/engine/acf_num_engines", ReadBackType::Int, 0, 1,
     offsetof(FrameReadBack, EngineCount), 0},
    {"sim/flightmodel/controls/l_brake_add", "sim/flightmodel/controls/l_brake_add", ReadBackType::Float, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.LeftBrake), 0},
    {"sim/flightmodel/controls/r_brake_add", "sim/flightmodel/controls/r_brake_add", ReadBackType::Float, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.RightBrake), 0},
    {"sim/flightmodel/controls/lsplrdef", "sim/flightmodel/controls/lsplrdef", ReadBackType::Float, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.LeftSpoiler), 0},
    {"sim/flightmodel/controls/rsplrdef", "sim/flightmodel/controls/rsplrdef", ReadBackType::Float, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.RightSpoiler), 0},
    {"sim/flightmodel/position/alpha", "sim/flightmodel/position/alpha", ReadBackType::Float, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.Alpha), 0},
    {"sim/flightmodel/controls/elv_trim", "sim/flightmodel/controls/elv_trim", ReadBackType::Float, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.ElevatorTrim), 0},
    {"sim/flightmodel/forces/faxil_prop", "sim/flightmodel/forces/faxil_prop", ReadBackType::Float, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.PropAxialForce), 0},
    {"sim/flightmodel/forces/fnrml_aero", "sim/flightmodel/forces/fnrml_aero", ReadBackType::Float, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.AeroNormalForce), 0},
    {"sim/flightmodel/forces/faxil_aero", "sim/flightmodel/forces/faxil_aero", ReadBackType::Float, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.AeroAxialForce), 0},
    {"sim/flightmodel/position/indicated_airspeed", "sim/flightmodel/position/indicated_airspeed", ReadBackType::Float,
     0, 1, offsetof(FrameReadBack, Frame.Shown.IndicatedAirspeed), 0},
    {"sim/flightmodel/position/vh_ind", "sim/flightmodel/position/vh_ind", ReadBackType::Float, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.Vvi), 0},
    {"sim/flightmodel/position/hpath", "sim/flightmodel/position/hpath", ReadBackType::Float, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.HPath), 0},
    {"sim/flightmodel/position/vpath", "sim/flightmodel/position/vpath", ReadBackType::Float, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.VPath), 0},
    {"sim/flightmodel/misc/machno", "sim/flightmodel/misc/machno", ReadBackType::Float, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.MachNumber), 0},
    {"sim/flightmodel/position/groundspeed", "sim/flightmodel/position/groundspeed", ReadBackType::Float, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.GroundSpeed), 0},
    {"sim/flightmodel/position/magnetic_variation", "sim/flightmodel/position/magnetic_variation", ReadBackType::Float,
     0, 1, offsetof(FrameReadBack, Frame.Shown.MagneticVariation), 0},
    {"sim/flightmodel/misc/h_ind", "sim/flightmodel/misc/h_ind", ReadBackType::Float, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.IndicatedHeight), 0},
    {"sim/cockpit/gyros/the_vac_ind_deg", "sim/cockpit/gyros/the_vac_ind_deg", ReadBackType::Float, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.HorizonPitch), 0},
    {"sim/cockpit/gyros/phi_vac_ind_deg", "sim/cockpit/gyros/phi_vac_ind_deg", ReadBackType::Float, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.HorizonRoll), 0},
    {"sim/flightmodel/weight/m_fixed", "sim/flightmodel/weight/m_fixed", ReadBackType::Float, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.FixedMass), 0},
    {"sim/flightmodel/weight/m_fuel1", "sim/flightmodel/weight/m_fuel1", ReadBackType::Float, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.FuelMass1), 0},
    {"sim/flightmodel/weight/m_fuel2", "sim/flightmodel/weight/m_fuel2", ReadBackType::Float, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.FuelMass2), 0},
    {"sim/flightmodel/weight/m_fuel3", "sim/flightmodel/weight/m_fuel3", ReadBackType::Float, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.FuelMass3), 0},
    {"sim/flightmodel/weight/m_jettison", "sim/flightmodel/weight/m_jettison", ReadBackType::Float, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.JettisonMass), 0},
    {"sim/flightmodel/parts/nrml_force", "sim/flightmodel/parts/nrml_force", ReadBackType::FloatArray, 8, 2,
     offsetof(FrameReadBack, Frame.Shown.NormalForce[0]), sizeof(float)},
    {"sim/flightmodel/parts/nrml_force", "sim/flightmodel/parts/nrml_force", ReadBackType::FloatArray, 16, 2,
     offsetof(FrameReadBack, Frame.Shown.NormalForce[2]), sizeof(float)},
    {"sim/cockpit/misc/over_outer_marker", "sim/cockpit/misc/over_outer_marker", ReadBackType::Int, 0, 1,
     offsetof(FrameReadBack, Markers[0]), 0},
    {"sim/cockpit/misc/over_middle_marker", "sim/cockpit/misc/over_middle_marker", ReadBackType::Int, 0, 1,
     offsetof(FrameReadBack, Markers[1]), 0},
    {"sim/cockpit/misc/over_inner_marker", "sim/cockpit/misc/over_inner_marker", ReadBackType::Int, 0, 1,
     offsetof(FrameReadBack, Markers[2]), 0},
    {"sim/flightmodel/engine/ENGN_N1_", "sim/flightmodel/engine/ENGN_N1_", ReadBackType::FloatArray, 0, 4,
     offsetof(FrameReadBack, Frame.Engines[0].N1), sizeof(EngineGauges)},
    {"sim/flightmodel/engine/ENGN_N2_", "sim/flightmodel/engine/ENGN_N2_", ReadBackType::FloatArray, 0, 4,
     offsetof(FrameReadBack, Frame.Engines[0].N2), sizeof(EngineGauges)},
    {"sim/flightmodel/engine/ENGN_EPR", "sim/flightmodel/engine/ENGN_EPR", ReadBackType::FloatArray, 0, 4,
     offsetof(FrameReadBack, Frame.Engines[0].Epr), sizeof(EngineGauges)},
    {"sim/flightmodel/engine/ENGN_ITT", nullptr, ReadBackType::FloatArray, 0, 4,
     offsetof(FrameReadBack, Frame.Engines[0].Itt), sizeof(EngineGauges)},
    {"sim/flightmodel/engine/POINT_thrust", "sim/flightmodel/engine/POINT_thrust", ReadBackType::FloatArray, 0, 4,
     offsetof(FrameReadBack, Frame.Engines[0].Thrust), sizeof(EngineGauges)},
    {"sim/flightmodel/engine/ENGN_FF_", "sim/flightmodel/engine/ENGN_FF_", ReadBackType::FloatArray, 0, 4,
     offsetof(FrameReadBack, Frame.Engines[0].FuelFlow), sizeof(EngineGauges)},
    {"sim/flightmodel/engine/ENGN_EGT", nullptr, ReadBackType::FloatArray, 0, 4,
     offsetof(FrameReadBack, Frame.Engines[0].Egt), sizeof(EngineGauges)},
    {"sim/flightmodel/engine/ENGN_oil_temp", "sim/flightmodel/engine/ENGN_oil_temp", ReadBackType::FloatArray, 0, 4,
     offsetof(FrameReadBack, Frame.Engines[0].OilTemp), sizeof(EngineGauges)},
    {"sim/flightmodel/engine/ENGN_oil_press", "sim/flightmodel/engine/ENGN_oil_press", ReadBackType::FloatArray, 0, 4,
     offsetof(FrameReadBack, Frame.Engines[0].OilPress), sizeof(EngineGauges)},
    {"sim/flightmodel/engine/ENGN_thro", "sim/flightmodel/engine/ENGN_thro", ReadBackType::FloatArray, 0, 4,
     offsetof(FrameReadBack, Frame.Engines[0].Throttle), sizeof(EngineGauges)},
    {nullptr, "sim/flightmodel2/engines/ITT_deg_cel", ReadBackType::FloatArray, 0, 4,
     offsetof(FrameReadBack, Frame.Celsius[0].Itt), sizeof(EngineCelsius)},
    {nullptr, "sim/flightmodel2/engines/EGT_deg_cel", ReadBackType::FloatArray, 0, 4,
     offsetof(FrameReadBack, Frame.Celsius[0].Egt), sizeof(EngineCelsius)},
    {nullptr, "sim/flightmodel2/engines/CHT_deg_cel", ReadBackType::FloatArray, 0, 4,
     offsetof(FrameReadBack, Frame.Celsius[0].Cht), sizeof(EngineCelsius)},
    {"sim/flightmodel/engine/ENGN_tacrad", "sim/flightmodel/engine/ENGN_tacrad", ReadBackType::FloatArray, 0, 4,
     offsetof(FrameReadBack, Frame.Shown.Tach[0].EngineSpeed), sizeof(TachPair)},
    {"sim/flightmodel/engine/POINT_tacrad", "sim/flightmodel/engine/POINT_tacrad", ReadBackType::FloatArray, 0, 4,
     offsetof(FrameReadBack, Frame.Shown.Tach[0].PropSpeed), sizeof(TachPair)},
    {"sim/flightmodel/engine/ENGN_CHT", nullptr, ReadBackType::FloatArray, 0, 4,
     offsetof(FrameReadBack, Frame.Shown.Cht[0]), sizeof(float)},
    {"sim/flightmodel/engine/ENGN_bat_amp", "sim/flightmodel/engine/ENGN_bat_amp", ReadBackType::FloatArray, 0, 4,
     offsetof(FrameReadBack, Frame.Shown.BatteryAmps[0]), sizeof(float)},
    {"sim/flightmodel/engine/ENGN_bat_volt", "sim/flightmodel/engine/ENGN_bat_volt", ReadBackType::FloatArray, 0, 4,
     offsetof(FrameReadBack, Frame.Shown.BatteryVolts[0]), sizeof(float)},
    {"sim/flightmodel/engine/ENGN_gen_amp", "sim/flightmodel/engine/ENGN_gen_amp", ReadBackType::FloatArray, 0, 4,
     offsetof(FrameReadBack, Frame.Shown.GeneratorAmps[0]), sizeof(float)},
    {"sim/flightmodel/engine/ENGN_MPR", "sim/flightmodel/engine/ENGN_MPR", ReadBackType::FloatArray, 0, 4,
     offsetof(FrameReadBack, Frame.Shown.ManifoldPressure[0]), sizeof(float)},
    {"sim/flightmodel/engine/ENGN_mixt", "sim/flightmodel/engine/ENGN_mixt", ReadBackType::FloatArray, 0, 4,
     offsetof(FrameReadBack, Frame.Shown.Mixture[0]), sizeof(float)},
    {"sim/flightmodel/engine/ENGN_TRQ", "sim/flightmodel/engine/ENGN_TRQ", ReadBackType::FloatArray, 0, 4,
     offsetof(FrameReadBack, Frame.Shown.Torque[0]), sizeof(float)},
    {"sim/flightmodel/engine/ENGN_heat", "sim/flightmodel/engine/ENGN_heat", ReadBackType::FloatArray, 0, 4,
     offsetof(FrameReadBack, Frame.Shown.EngineHeat[0]), sizeof(float)},
    {"sim/flightmodel/engine/ENGN_cowl", "sim/flightmodel/engine/ENGN_cowl", ReadBackType::FloatArray, 0, 4,
     offsetof(FrameReadBack, Frame.Shown.CowlFlaps[0]), sizeof(float)},
    {"sim/flightmodel/engine/POINT_pitch_deg", "sim/flightmodel/engine/POINT_pitch_deg", ReadBackType::FloatArray, 0, 4,
     offsetof(FrameReadBack, Frame.Shown.PropPitch[0]), sizeof(float)},
    {"sim/cockpit/electrical/generator_on", "sim/cockpit/electrical/generator_on", ReadBackType::IntArray, 0, 4,
     offsetof(FrameReadBack, Frame.Shown.GeneratorOn[0]), sizeof(std::int32_t)},
    {"sim/cockpit/engine/inverter_on", "sim/cockpit/engine/inverter_on", ReadBackType::IntArray, 0, 2,
     offsetof(FrameReadBack, Frame.Shown.InverterOn[0]), sizeof(std::int32_t)},
    {"sim/cockpit/engine/igniters_on", "sim/cockpit/engine/igniters_on", ReadBackType::IntArray, 0, 4,
     offsetof(FrameReadBack, Frame.Shown.IgnitersOn[0]), sizeof(std::int32_t)},
    {"sim/cockpit/engine/fuel_pump_on", "sim/cockpit/engine/fuel_pump_on", ReadBackType::IntArray, 0, 4,
     offsetof(FrameReadBack, Frame.Shown.FuelPumpOn[0]), sizeof(std::int32_t)},
    {"sim/cockpit/switches/pitot_heat_on", "sim/cockpit/switches/pitot_heat_on", ReadBackType::Int, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.PitotHeatOn), 0},
    {"sim/cockpit/switches/anti_ice_on", nullptr, ReadBackType::Int, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.AntiIceOn), 0},
    {"sim/cockpit/switches/anti_ice_prop_heat", "sim/cockpit/switches/anti_ice_prop_heat", ReadBackType::Int, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.AntiIcePropHeat), 0},
    {"sim/cockpit/electrical/battery_on", "sim/cockpit/electrical/battery_on", ReadBackType::Int, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.BatteryOn), 0},
    {"sim/cockpit/electrical/avionics_on", "sim/cockpit/electrical/avionics_on", ReadBackType::Int, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.AvionicsOn), 0},
    {"sim/cockpit/electrical/beacon_lights_on", "sim/cockpit/electrical/beacon_lights_on", ReadBackType::Int, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.BeaconLightsOn), 0},
    {"sim/cockpit/electrical/nav_lights_on", "sim/cockpit/electrical/nav_lights_on", ReadBackType::Int, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.NavLightsOn), 0},
    {"sim/cockpit/electrical/strobe_lights_on", "sim/cockpit/electrical/strobe_lights_on", ReadBackType::Int, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.StrobeLightsOn), 0},
    {"sim/cockpit/electrical/taxi_light_on", "sim/cockpit/electrical/taxi_light_on", ReadBackType::Int, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.TaxiLightOn), 0},
    {"sim/cockpit/engine/fuel_tank_selector", "sim/cockpit/engine/fuel_tank_selector", ReadBackType::Int, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.FuelTankSelector), 0},
    {"sim/cockpit/switches/auto_feather_mode", "sim/cockpit/switches/auto_feather_mode", ReadBackType::Int, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.AutoFeatherMode), 0},
    {"sim/cockpit/switches/yaw_damper_on", "sim/cockpit/switches/yaw_damper_on", ReadBackType::Int, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.YawDamperOn), 0},
    {"sim/cockpit/switches/prop_sync_on", "sim/cockpit/switches/prop_sync_on", ReadBackType::Int, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.PropSyncOn), 0},
    {"sim/cockpit/switches/HSI_selector", "sim/cockpit/switches/HSI_selector", ReadBackType::Int, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.HsiSelector), 0},
    {"sim/cockpit/switches/RMI_selector", "sim/cockpit/switches/RMI_selector", ReadBackType::Int, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.RmiSelector), 0},
    {"sim/cockpit/switches/RMI_l_vor_adf_selector", "sim/cockpit/switches/RMI_l_vor_adf_selector", ReadBackType::Int, 0,
     1, offsetof(FrameReadBack, Frame.Shown.RmiLeftVorAdfSelector), 0},
    {"sim/cockpit/switches/RMI_r_vor_adf_selector", "sim/cockpit/switches/RMI_r_vor_adf_selector", ReadBackType::Int, 0,
     1, offsetof(FrameReadBack, Frame.Shown.RmiRightVorAdfSelector), 0},
    {"sim/cockpit/switches/EFIS_dme_1_selector", "sim/cockpit/switches/EFIS_dme_1_selector", ReadBackType::Int, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.EfisDme1Selector), 0},
    {"sim/cockpit/switches/EFIS_dme_2_selector", "sim/cockpit/switches/EFIS_dme_2_selector", ReadBackType::Int, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.EfisDme2Selector), 0},
    {"sim/cockpit/switches/parachute_on", "sim/cockpit/switches/parachute_on", ReadBackType::Int, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.ParachuteOn), 0},
    {"sim/cockpit/switches/jato_on", "sim/cockpit/switches/jato_on", ReadBackType::Int, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.JatoOn), 0},
    {"sim/cockpit/switches/arresting_gear", "sim/cockpit/switches/arresting_gear", ReadBackType::Int, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.ArrestingGear), 0},
    {"sim/cockpit/switches/dumping_fuel", "sim/cockpit/switches/dumping_fuel", ReadBackType::Int, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.DumpingFuel), 0},
    {"sim/cockpit/switches/EFIS_map_mode", nullptr, ReadBackType::Int, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.EfisMapMode), 0},
    {"sim/cockpit/switches/EFIS_map_range_selector", "sim/cockpit/switches/EFIS_map_range_selector", ReadBackType::Int,
     0, 1, offsetof(FrameReadBack, Frame.Shown.EfisMapRangeSelector), 0},
    {"sim/cockpit/switches/ECAM_mode", "sim/cockpit/switches/ECAM_mode", ReadBackType::Int, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.EcamMode), 0},
    {"sim/cockpit/switches/EFIFS_shows_weather", "sim/cockpit/switches/EFIS_shows_weather", ReadBackType::Int, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.EfisShowsWeather), 0},
    {"sim/cockpit/switches/EFIS_shows_tcas", "sim/cockpit/switches/EFIS_shows_tcas", ReadBackType::Int, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.EfisShowsTcas), 0},
    {"sim/cockpit/switches/EFIS_shows_airports", "sim/cockpit/switches/EFIS_shows_airports", ReadBackType::Int, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.EfisShowsAirports), 0},
    {"sim/cockpit/switches/EFIS_shows_waypoints", "sim/cockpit/switches/EFIS_shows_waypoints", ReadBackType::Int, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.EfisShowsWaypoints), 0},
    {"sim/cockpit/switches/EFIS_shows_VORs", "sim/cockpit/switches/EFIS_shows_VORs", ReadBackType::Int, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.EfisShowsVors), 0},
    {"sim/cockpit/switches/EFIS_shows_NDBs", "sim/cockpit/switches/EFIS_shows_NDBs", ReadBackType::Int, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.EfisShowsNdbs), 0},
    {"sim/cockpit/engine/APU_switch", "sim/cockpit/engine/APU_switch", ReadBackType::Int, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.ApuSwitch), 0},
    {"sim/cockpit/engine/APU_running", "sim/cockpit/engine/APU_running", ReadBackType::Int, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.ApuRunning), 0},
    {"sim/cockpit/pressure/bleed_air_on", nullptr, ReadBackType::Int, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.BleedAirOn), 0},
    {"sim/cockpit/pressure/bleed_air_mode", "sim/cockpit/pressure/bleed_air_mode", ReadBackType::Int, 0, 1,
     offsetof(FrameReadBack, Frame.Shown.BleedAirMode), 0},
};
// The number of rows, not of values or of distinct datarefs: the four-engine rows count once each,
// and sim/flightmodel/parts/nrml_force counts twice because two rows each take a separate pair of
// its elements. Rows that have no name for one simulator version are counted as well, so a loop up
// to this number must expect a null from ReadBackName. It is worked out here, where the
// initialiser fixes the array's size, so adding or removing a row needs no change to this line.
const int ReadBackDatarefCount = static_cast<int>(sizeof ReadBackDatarefs / sizeof ReadBackDatarefs[0]);

// Returns null when the row has no dataref in the chosen simulator, and the caller must test for
// that before using the name. With xplane12 true the sim/flightmodel/engine/ENGN_ITT row gives
// null; with it false the sim/flightmodel2/engines/ITT_deg_cel row does. The two temperatures fill
// different fields, so skipping the unnamed row leaves its field as it was. The weather row shows
// why the name must be asked for by version: its two spellings differ. The text returned is a
// string literal from the table, so it stays valid and is not to be freed.
const char *ReadBackName(const ReadBackDataref &row, bool xplane12) { return xplane12 ? row.InXPlane12 : row.Name; }

namespace {

// The byte where element i of the row starts, counted from the beginning of the FrameReadBack. The
// stride is the distance between elements in the record, which need not be the size of one value:
// N2 of the third engine (i = 2) lies two whole EngineGauges past Engines[0].N2. Here i counts
// from 0 within the row, not within the simulator's array: in the second nrml_force row, which
// starts at element 16, i = 1 is NormalForce[3]. Rows of one value have stride 0 and belong with i
// = 0. Nothing checks i, so it must be neither negative nor beyond the row's elements.
std::size_t ByteOf(const ReadBackDataref &row, int i) { return row.Offset + row.Stride * static_cast<std::size_t>(i); }

}  // namespace

// Gives element i of a row as a double, whatever type the field has. A double holds every float
// and every 32-bit integer exactly, so one return type serves all rows and reading loses nothing.
// The record is only read.
double ReadBackValue(const FrameReadBack &readBack, const ReadBackDataref &row, int i) {
    // The offsets in the table are measured from the start of FrameReadBack, including those of
    // fields nested in Frame, so the base must be the whole record and not its Frame member. The
    // address is formed in bytes, since adding to a typed pointer would scale the offset by that
    // type's size.
    const unsigned char *at = reinterpret_cast<const unsigned char *>(&readBack) + ByteOf(row, i);
    // The row's type decides how many bytes are taken and how they are understood. A float field
    // listed as Double would be read as eight bytes, half of them from whatever lies next to it.
    switch (row.Type) {
    // Latitude, longitude and elevation are the rows of this type. Single precision would be too
    // coarse for them: near 179 degrees of longitude neighbouring floats lie about 0.000015
    // degrees apart, some 1.7 metres on the ground at the equator.
    case ReadBackType::Double: {
        double value;
        // Copying the bytes into a local of the right type avoids reading through a cast pointer,
        // which would depend on the language's aliasing and alignment rules. The local's own size
        // sets the length, so the two cannot drift apart.
        std::memcpy(&value, at, sizeof value);
        return value;
    }
    // Single values and arrays share one branch: ByteOf has already applied the stride, so what
    // remains at the address is one float in either case.
    case ReadBackType::Float:
    case ReadBackType::FloatArray: {
        float value;
        std::memcpy(&value, at, sizeof value);
        // The widening to double is exact, but it does not bring back digits the float never had:
        // a field holding 0.1f comes back as about 0.10000000149, so comparing the result with the
        // double 0.1 fails.
        return value;
    }
    // Integer rows leave the switch and are read below it, which gives the function a return on
    // its last path. A type added to ReadBackType without a case of its own would end up there too
    // and be read as a 32-bit integer, so it needs a case both here and in SetReadBackValue.
    case ReadBackType::Int:
    case ReadBackType::IntArray: break;
    }
    // A fixed-width type keeps the read at four bytes, in step with the sizeof(std::int32_t)
    // stride of the integer array rows: GeneratorOn with i = 3 is read 12 bytes after its first
    // element.
    std::int32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// The counterpart of ReadBackValue: it stores value as element i of the row, in the field's own
// type, and leaves every other byte of the record alone. Reading the element back gives the same
// number for a Double row, the nearest float for a Float row and a whole number for an integer
// row, so a caller that compares the two must allow for the row's type.
void SetReadBackValue(FrameReadBack &readBack, const ReadBackDataref &row, int i, double value) {
    // The address comes from the same ByteOf sum as in ReadBackValue, so a value written with a
    // given row and i is found again with the same pair. The limits on i matter more here, because
    // an element outside the row would overwrite another field or memory beyond the record.
    unsigned char *at = reinterpret_cast<unsigned char *>(&readBack) + ByteOf(row, i);
    switch (row.Type) {
    // The field is a double like the argument, so the bytes go in unchanged and a position keeps
    // its full precision.
    case ReadBackType::Double: std::memcpy(at, &value, sizeof value); return;
    case ReadBackType::Float:
    case ReadBackType::FloatArray: {
        // The conversion has to come before the copy: the first four bytes of a double are only
        // part of its bit pattern and do not form the same number as a float. Precision above 24
        // significant bits is lost, so 16777217 is stored as 16777216.
        const float single = static_cast<float>(value);
        std::memcpy(at, &single, sizeof single);
        return;
    }
    // As in ReadBackValue, integer rows are handled after the switch, and so would be a type that
    // has no case.
    case ReadBackType::Int:
    case ReadBackType::IntArray: break;
    }
    // Turning the double into a whole number is left to TruncateToInt, so the treatment of
    // fractions and of values too large for an integer is decided there and not in this function.
    // The result goes into a 32-bit local to match the width that ReadBackValue reads.
    const std::int32_t whole = TruncateToInt(value);
    // Exactly four bytes are written. In the integer arrays the next element starts right behind
    // them, so a wider copy would change the neighbouring engine's switch.
    std::memcpy(at, &whole, sizeof whole);
}

}  // namespace tarnwick
