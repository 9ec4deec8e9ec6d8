// One applied data point, as the simulator sees it: every dataref the writer
// sets, for a record whose fields all hold distinct values.
#include <XPLMGraphics.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "support/flight_loading.h"
#include "support/host_queries.h"
#include "support/plugin_fixture.h"

namespace tarnwick::test {
namespace {

// Aircraft limits the decoder divides by.
void SetAircraft() {
    // The up and down limits differ so that dividing by the wrong one shows: an elevator value of
    // 4 gives -0.5 with the down limit 8, but would give -0.4 with 10. The tests set these before
    // they start the plug-in and pick Run, which reads the aircraft values.
    simhost::SetDatarefNumber("sim/aircraft/controls/acf_elev_up", 10.0);
    simhost::SetDatarefNumber("sim/aircraft/controls/acf_elev_dn", 8.0);
    simhost::SetDatarefNumber("sim/aircraft/controls/acf_ail1_up", 20.0);
    simhost::SetDatarefNumber("sim/aircraft/controls/acf_ail1_dn", 15.0);
    simhost::SetDatarefNumber("sim/aircraft/controls/acf_rudd_lr", 30.0);
    // Forward and reverse limits differ too: a throttle of 0.5 becomes 0.5 * 0.9 = 0.45, and a
    // full 1.0 becomes 0.9.
    simhost::SetDatarefNumber("sim/aircraft/engine/acf_throtmax_FWD", 0.9);
    simhost::SetDatarefNumber("sim/aircraft/engine/acf_throtmax_REV", 1.0);
}

// A record with every field distinct, written at the record's byte offsets.
RecordBuilder DistinctRecord(int count = 1) {
    // Only record 0 is filled, whatever the count. Offsets are those of a packed 772-byte record,
    // and the expected values in the tests below are worked out from these numbers, so a change
    // here has to be carried over there.
    RecordBuilder b(count);
    // The third value is an altitude in feet, expected back as 304.8 m. The fifth, also in feet,
    // gives the height above ground: 500 * 0.3048 = 152.4 m.
    b.Double(0, 0, 47.25).Double(0, 8, -122.5).Double(0, 16, 1000.0).Double(0, 24, 7.0).Double(0, 32, 500.0);
    b.Float(0, 40, 2.5f).Float(0, 44, -3.5f).Float(0, 48, 270.25f);
    b.Float(0, 52, -10.0f).Float(0, 56, 4.0f).Float(0, 60, 6.0f);
    // 15.7, 0.6 and 1.9 have fractions on purpose: they are truncated to flap detent 15, gear
    // handle 0 and landing lights 1, where rounding would give 16, 1 and 2.
    b.Float(0, 64, 140.0f).Float(0, 68, -500.0f).Float(0, 72, 15.7f).Float(0, 76, 0.6f).Float(0, 80, 1.9f);
    // The single byte at 84 moves the fields after it off their natural alignment, so they come
    // out right only if the record is read as packed.
    b.UInt8(0, 84, 3).Float(0, 85, 0.125f).Float(0, 89, 0.375f).Int32(0, 93, 0).Float(0, 97, 0.7f);
    b.Float(0, 101, 0.1f).Float(0, 105, 0.2f).UInt8(0, 109, 1).Int16(0, 110, -1);
    // One forward, one negative, one idle and one full setting, so that both throttle limits come
    // into play.
    const float throttles[4] = {0.5f, -0.25f, 0.0f, 1.0f};
    for (int e = 0; e < 4; ++e) {
        // Each engine has a block of 40 bytes, starting at 112, 152, 192 and 232. The last one
        // ends at 272, where the next scalar begins.
        const int block = 112 + 40 * e;
        const float k = static_cast<float>(e + 1);
        // k is the engine number from 1 to 4. Fields that the plug-in divides are stored as k
        // times their divisor, such as 750 * k, so the converted arrays read simply 1, 2, 3, 4.
        b.Float(0, block + 0, 50.0f + k).Float(0, block + 4, 60.0f + k).Float(0, block + 8, 1.0f + k / 4);
        b.Float(0, block + 12, 750.0f * k).Float(0, block + 16, 100.0f * k).Float(0, block + 20, 12000.0f * k);
        b.Float(0, block + 24, 600.0f * k).Float(0, block + 28, throttles[e]);
        b.Float(0, block + 32, 150.0f * k).Float(0, block + 36, 300.0f * k);
    }
    b.Float(0, 272, 4.5f).Float(0, 276, 0.05f).Float(0, 280, 0.33f);
    // Four normal forces at 284 to 296, which the plug-in spreads over elements 8, 9, 16 and 17 of
    // the per-part array.
    for (int i = 0; i < 4; ++i) b.Float(0, 284 + 4 * i, 1000.0f * static_cast<float>(i + 1));
    b.Float(0, 300, 11.0f).Float(0, 304, 12.0f).Float(0, 308, 13.0f).Float(0, 312, 135.0f);
    for (int e = 0; e < 4; ++e) {
        const float k = static_cast<float>(e);
        // These two values alternate engine by engine, 8 bytes apart, unlike the arrays from 348
        // on, which keep the four engines of one quantity together.
        b.Float(0, 316 + 8 * e, 200.0f + k).Float(0, 320 + 8 * e, 210.0f + k);
        // Ten arrays of four floats, 16 bytes apart, fill 348 to 507. The tens digit tells the
        // array and the last digit the engine: array 2, engine index 3 is 323 at offset 348 + 32 +
        // 12 = 392.
        for (int a = 0; a < 10; ++a) b.Float(0, 348 + 16 * a + 4 * e, 300.0f + 10.0f * static_cast<float>(a) + k);
        // Three integer arrays start at 508, 532 and 548. The gap between the first two, 524 to
        // 531, holds the pair written after the loop.
        b.Int32(0, 508 + 4 * e, 1 + e).Int32(0, 532 + 4 * e, 11 + e).Int32(0, 548 + 4 * e, 21 + e);
    }
    b.Int32(0, 524, 31).Int32(0, 528, 32);
    // Switch i holds 100 + i, so a value names its own place: 126 is the switch at 564 + 4 * 26 =
    // 668.
    for (int i = 0; i < 36; ++i) b.Int32(0, 564 + 4 * i, 100 + i);
    // Sixteen floats from 708 end exactly at byte 772, the end of the record. The last three are
    // the marker values 0.9, 1.0 and 2.5, which become 0, 1 and 2 by truncation.
    const float tail[] = {1100, 1200, 1300, 1400, 1500, 271, -3, 0.3f, 70, 15, 990, 2.4f, -3.4f, 0.9f, 1.0f, 2.5f};
    for (int i = 0; i < 16; ++i) b.Float(0, 708 + 4 * i, tail[i]);
    return b;
}

// Applies one record and compares what reached the simulated host.
class StepTest : public PluginTest {
protected:
    // The tests change datarefs, aircraft limits or the simulator version before the plug-in
    // starts, so SetUp must not start it for them.
    bool LoadOnSetUp() const override { return false; }

    // Starts the plug-in, loads the distinct record and applies it with First.
    void ApplyDistinctRecord() {
        // The order matters: limits are in place before Run reads them, and the file exists before
        // the dialog looks for it. A failed ASSERT leaves only this helper, not the calling test,
        // which then goes on to its own checks.
        SetAircraft();
        LoadPlugin();
        WriteFile("distinct.frd", DistinctRecord().Bytes());
        PickMenu("Run");
        LoadFlightThroughDialog(*this, ControlWidget(" Open File"), "distinct");
        ASSERT_EQ(MessageLine(0), "");
        // Recording is switched on between the load and the click, so the log holds the calls of a
        // single step and none from start-up.
        simhost::RecordCalls(true);
        simhost::Click(ControlWidget(" |<"));
    }
    double Number(const std::string &name) { return simhost::GetDatarefNumber(name); }
    std::vector<float> Floats(const std::string &name) { return simhost::GetDatarefFloats(name); }
    std::vector<int> Ints(const std::string &name) { return simhost::GetDatarefInts(name); }
};

// A scalar dataref with the value it should hold after the step, in the simulator's units.
struct ScalarCase {
    const char *dataref;
    double expected;
};

TEST_F(StepTest, WritesEveryScalarAsConverted) {
    ApplyDistinctRecord();
    // Two datarefs are written twice in a step, and the table gives the later value: indicated
    // airspeed ends at 135 rather than 140, and the flap ratio at 0.33 rather than the detent's
    // 0.375. The switches are sampled at the first, the last and one in between.
    const ScalarCase cases[] = {
        {"sim/flightmodel/position/latitude", 47.25},
        {"sim/flightmodel/position/longitude", -122.5},
        {"sim/flightmodel/position/elevation", 304.8},  // 1000 ft
        {"sim/flightmodel/position/theta", 2.5},
        {"sim/flightmodel/position/phi", -3.5},
        {"sim/flightmodel/position/psi", 270.25},
        {"sim/joystick/FC_roll", 0.5},   // -(-10) / aileron up 20
        {"sim/joystick/FC_ptch", -0.5},  // -4 / elevator down 8
        {"sim/joystick/FC_hdng", -0.2},  // -6 / rudder 30
        {"sim/flightmodel/position/y_agl", 152.4},
        {"sim/flightmodel/position/vh_ind", -500},
        {"sim/flightmodel/position/indicated_airspeed", 135},  // the later write wins over Airspeed
        {"sim/flightmodel/controls/flaprqst", 0.375},          // detent 15
        {"sim/flightmodel/controls/flaprat", 0.33},            // FlapRatio replaces the detent ratio
        {"sim/cockpit/switches/gear_handle_status", 0},
        {"sim/cockpit/electrical/landing_lights_on", 1},
        {"sim/flightmodel/controls/sbrkrat", 0.7},
        {"sim/flightmodel/controls/sbrkrqst", 0.7},
        {"sim/cockpit/switches/auto_brake_settings", 2},
        {"sim/flightmodel/controls/l_brake_add", 0.125},
        {"sim/flightmodel/controls/r_brake_add", 0.375},
        {"sim/flightmodel/position/alpha", 4.5},
        {"sim/flightmodel/controls/elv_trim", 0.05},
        {"sim/flightmodel/forces/faxil_prop", 11},
        {"sim/flightmodel/forces/fnrml_aero", 12},
        {"sim/flightmodel/forces/faxil_aero", 13},
        {"sim/aircraft/weight/m_fixed", 1100},
        {"sim/aircraft/weight/m_fuel1", 1200},
        {"sim/aircraft/weight/m_fuel2", 1300},
        {"sim/aircraft/weight/m_fuel3", 1400},
        {"sim/aircraft/weight/m_jettison", 1500},
        {"sim/flightmodel/position/hpath", 271},
        {"sim/flightmodel/position/vpath", -3},
        {"sim/flightmodel/misc/machno", 0.3},
        {"sim/flightmodel/position/groundspeed", 70},
        {"sim/cockpit/gyros/the_vac_ind_deg", 2.4},
        {"sim/cockpit/gyros/phi_vac_ind_deg", -3.4},
        {"sim/cockpit/misc/over_outer_marker", 0},  // 0.9 truncated
        {"sim/cockpit/misc/over_middle_marker", 1},
        {"sim/cockpit/misc/over_inner_marker", 2},
        {"sim/cockpit/switches/pitot_heat_on", 100},
        {"sim/cockpit/switches/EFIFS_shows_weather", 126},
        {"sim/cockpit/pressure/bleed_air_mode", 135},
        // Decoded but never written: magnetic variation and indicated height keep the simulator's value.
        {"sim/flightmodel/position/magnetic_variation", 0},
        {"sim/flightmodel/misc/h_ind", 0},
    };
    // The tolerance is relative above 1 and absolute below it: 1500 may be off by 0.015, 0.5 by
    // 0.00001. Many values pass through a float, so an exact match with a double literal such as
    // 0.7 cannot be expected.
    for (const ScalarCase &c : cases)
        EXPECT_NEAR(Number(c.dataref), c.expected, 1e-5 * std::max(1.0, std::fabs(c.expected))) << c.dataref;

    double x, y, z;
    // The expected position comes from the host's own conversion, with the altitude in metres, so
    // the test does not depend on how the host places its local origin.
    XPLMWorldToLocal(47.25, -122.5, 304.8, &x, &y, &z);
    EXPECT_NEAR(Number("sim/flightmodel/position/local_x"), x, 1e-6);
    EXPECT_NEAR(Number("sim/flightmodel/position/local_y"), y, 1e-6);
    EXPECT_NEAR(Number("sim/flightmodel/position/local_z"), z, 1e-6);
}

// An engine array with its four expected values; the check itself supplies the zeros for the
// remaining elements.
struct ArrayCase {
    const char *dataref;
    std::vector<float> engines;  // elements 0 to 3
};

TEST_F(StepTest, WritesEngineArraysConvertedWithTheTailZeroed) {
    // The simulator's own values in elements 4 to 7 must be overwritten with 0.
    SetAircraft();
    // The steps of ApplyDistinctRecord are spelled out here so that the seeds can be put in before
    // the record is applied.
    LoadPlugin();
    for (const char *name :
         {"sim/flightmodel/engine/ENGN_N1_", "sim/flightmodel/engine/ENGN_CHT", "sim/flightmodel/engine/POINT_thrust"})
        simhost::SetDatarefFloats(name, std::vector<float>(8, 99.0f));
    // 99 is neither 0 nor a value in the record, so an element the step leaves alone cannot be
    // taken for one it wrote.
    simhost::SetDatarefInts("sim/cockpit/engine/igniters_on", std::vector<int>(8, 99));
    WriteFile("distinct.frd", DistinctRecord().Bytes());
    PickMenu("Run");
    LoadFlightThroughDialog(*this, ControlWidget(" Open File"), "distinct.frd");
    simhost::Click(ControlWidget(" |<"));

    // Expected values after conversion. Thrust is the one quantity multiplied, 100 * k * 4, while
    // the others marked with a divisor come back to the engine number.
    const ArrayCase cases[] = {
        {"sim/flightmodel/engine/ENGN_N1_", {51, 52, 53, 54}},
        {"sim/flightmodel/engine/ENGN_N2_", {61, 62, 63, 64}},
        {"sim/flightmodel/engine/ENGN_EPR", {1.25f, 1.5f, 1.75f, 2.0f}},
        {"sim/flightmodel/engine/ENGN_ITT", {1, 2, 3, 4}},                // / 750
        {"sim/flightmodel/engine/POINT_thrust", {400, 800, 1200, 1600}},  // x 4
        {"sim/flightmodel/engine/ENGN_FF_", {1, 2, 3, 4}},                // / 12000
        {"sim/flightmodel/engine/ENGN_EGT", {1, 2, 3, 4}},                // / 600
        {"sim/flightmodel/engine/ENGN_oil_temp", {1, 2, 3, 4}},           // / 150
        {"sim/flightmodel/engine/ENGN_oil_press", {1, 2, 3, 4}},          // / 300
        {"sim/flightmodel/engine/ENGN_thro", {0.45f, 1.0f, 0.0f, 0.9f}},  // scaled by FWD 0.9, REV 1.0
        {"sim/flightmodel/engine/ENGN_tacrad", {200, 201, 202, 203}},
        {"sim/flightmodel/engine/POINT_tacrad", {210, 211, 212, 213}},
        {"sim/flightmodel/engine/ENGN_CHT", {300, 301, 302, 303}},
        {"sim/flightmodel/engine/ENGN_bat_amp", {310, 311, 312, 313}},
        {"sim/flightmodel/engine/ENGN_bat_volt", {320, 321, 322, 323}},
        {"sim/flightmodel/engine/ENGN_gen_amp", {330, 331, 332, 333}},
        {"sim/flightmodel/engine/ENGN_MPR", {340, 341, 342, 343}},
        {"sim/flightmodel/engine/ENGN_mixt", {350, 351, 352, 353}},
        {"sim/flightmodel/engine/ENGN_TRQ", {360, 361, 362, 363}},
        {"sim/flightmodel/engine/ENGN_heat", {370, 371, 372, 373}},
        {"sim/flightmodel/engine/ENGN_cowl", {380, 381, 382, 383}},
        {"sim/flightmodel/engine/POINT_pitch_deg", {390, 391, 392, 393}},
    };
    for (const ArrayCase &c : cases) {
        const std::vector<float> values = Floats(c.dataref);
        // Stops before the loop indexes elements that a shorter array would not have.
        ASSERT_GE(values.size(), 8u) << c.dataref;
        for (int i = 0; i < 8; ++i)
            EXPECT_FLOAT_EQ(values[i], i < 4 ? c.engines[i] : 0.0f) << c.dataref << " element " << i;
    }
    EXPECT_EQ(Ints("sim/cockpit/electrical/generator_on"), (std::vector<int>{1, 2, 3, 4, 0, 0, 0, 0}));
    EXPECT_EQ(Ints("sim/cockpit/engine/igniters_on"), (std::vector<int>{11, 12, 13, 14, 0, 0, 0, 0}));
    EXPECT_EQ(Ints("sim/cockpit/engine/fuel_pump_on"), (std::vector<int>{21, 22, 23, 24, 0, 0, 0, 0}));
    // This array has two elements in all, so there is no tail to zero.
    EXPECT_EQ(Ints("sim/cockpit/engine/inverter_on"), (std::vector<int>{31, 32}));

    std::vector<float> normal = Floats("sim/flightmodel/parts/nrml_force");
    ASSERT_EQ(normal.size(), 73u);
    for (int i = 0; i < 73; ++i) {
        // The whole array is written, not just the four parts with a force, so every other element
        // must be 0.
        const float expected = i == 8 ? 1000 : i == 9 ? 2000 : i == 16 ? 3000 : i == 17 ? 4000 : 0;
        EXPECT_FLOAT_EQ(normal[i], expected) << "normal force element " << i;
    }
    // The only access of the wrong type is Run reading every aircraft value,
    // the per-part force array included, as a float.
    for (const std::string &mismatch : simhost::TypeMismatches())
        EXPECT_EQ(mismatch, "XPLMGetDataf sim/flightmodel/parts/nrml_force (not float)");
}

// The order of the 111 writer calls of one step, after the two throttle-limit reads.
TEST_F(StepTest, OneStepMakesTheWriterCallsInOrder) {
    // The exact sequence is checked because order decides the result where a dataref is written
    // twice.
    ApplyDistinctRecord();
    std::vector<std::string> calls;
    // Each call becomes its function name, a space and its dataref. XPLMWorldToLocal has no
    // dataref, so its entry ends in the space, and the expected text must keep it.
    for (const simhost::HostCall &call : DataAccessCalls()) calls.push_back(call.Function + " " + call.Dataref);
    std::vector<std::string> expected = {
        "XPLMGetDataf sim/aircraft/engine/acf_throtmax_FWD",
        "XPLMGetDataf sim/aircraft/engine/acf_throtmax_REV",
    };
    // These 22 arrays come in the order of the engine fields in the record: the ten block fields,
    // the alternating pair, then the ten arrays from 348 on.
    for (const char *name :
         {"ENGN_N1_", "ENGN_N2_",      "ENGN_EPR",       "ENGN_ITT",       "POINT_thrust", "ENGN_FF_",
          "ENGN_EGT", "ENGN_oil_temp", "ENGN_oil_press", "ENGN_thro",      "ENGN_tacrad",  "POINT_tacrad",
          "ENGN_CHT", "ENGN_bat_amp",  "ENGN_bat_volt",  "ENGN_gen_amp",   "ENGN_MPR",     "ENGN_mixt",
          "ENGN_TRQ", "ENGN_heat",     "ENGN_cowl",      "POINT_pitch_deg"})
        expected.push_back(std::string("XPLMSetDatavf sim/flightmodel/engine/") + name);
    // The inverters come second because their two values sit between the generators and the
    // igniters in the record.
    for (const char *name : {"sim/cockpit/electrical/generator_on", "sim/cockpit/engine/inverter_on",
                             "sim/cockpit/engine/igniters_on", "sim/cockpit/engine/fuel_pump_on"})
        expected.push_back(std::string("XPLMSetDatavi ") + name);
    // The 36 names follow the record's integers from offset 564, so the first takes 100 and the
    // last 135. Swapping two names here would describe two switches with exchanged values.
    const char *switches[] = {"switches/pitot_heat_on",
                              "switches/anti_ice_on",
                              "switches/anti_ice_prop_heat",
                              "electrical/battery_on",
                              "electrical/avionics_on",
                              "electrical/beacon_lights_on",
                              "electrical/nav_lights_on",
                              "electrical/strobe_lights_on",
                              "electrical/taxi_light_on",
                              "engine/fuel_tank_selector",
                              "switches/auto_feather_mode",
                              "switches/yaw_damper_on",
                              "switches/prop_sync_on",
                              "switches/HSI_selector",
                              "switches/RMI_selector",
                              "switches/RMI_l_vor_adf_selector",
                              "switches/RMI_r_vor_adf_selector",
                              "switches/EFIS_dme_1_selector",
                              "switches/EFIS_dme_2_selector",
                              "switches/parachute_on",
                              "switches/jato_on",
                              "switches/arresting_gear",
                              "switches/dumping_fuel",
                              "switches/EFIS_map_mode",
                              "switches/EFIS_map_range_selector",
                              "switches/ECAM_mode",
                              "switches/EFIFS_shows_weather",
                              "switches/EFIS_shows_tcas",
                              "switches/EFIS_shows_airports",
                              "switches/EFIS_shows_waypoints",
                              "switches/EFIS_shows_VORs",
                              "switches/EFIS_shows_NDBs",
                              "engine/APU_switch",
                              "engine/APU_running",
                              "pressure/bleed_air_on",
                              "pressure/bleed_air_mode"};
    for (const char *name : switches) expected.push_back(std::string("XPLMSetDatai sim/cockpit/") + name);
    for (const char *name : {"m_fixed", "m_fuel1", "m_fuel2", "m_fuel3", "m_jettison"})
        expected.push_back(std::string("XPLMSetDataf sim/aircraft/weight/") + name);
    // Order matters in three places here. The flap ratio from the detent is followed by the
    // recorded one, the second airspeed replaces the first, and the gear array is read before it
    // is written so that elements outside the gear window go back unchanged.
    const char *rest[] = {
        "XPLMSetDataf sim/flightmodel/position/indicated_airspeed",
        "XPLMSetDataf sim/flightmodel/position/vh_ind",
        "XPLMWorldToLocal ",
        "XPLMSetDatad sim/flightmodel/position/latitude",
        "XPLMSetDatad sim/flightmodel/position/longitude",
        "XPLMSetDatad sim/flightmodel/position/elevation",
        "XPLMSetDatad sim/flightmodel/position/local_x",
        "XPLMSetDatad sim/flightmodel/position/local_y",
        "XPLMSetDatad sim/flightmodel/position/local_z",
        "XPLMSetDataf sim/flightmodel/position/theta",
        "XPLMSetDataf sim/flightmodel/position/phi",
        "XPLMSetDataf sim/flightmodel/position/psi",
        "XPLMSetDataf sim/joystick/FC_ptch",
        "XPLMSetDataf sim/joystick/FC_roll",
        "XPLMSetDataf sim/joystick/FC_hdng",
        "XPLMSetDataf sim/flightmodel/position/y_agl",
        // The second writer.
        "XPLMSetDataf sim/flightmodel/controls/flaprqst",
        "XPLMSetDataf sim/flightmodel/controls/flaprat",
        "XPLMSetDatai sim/cockpit/switches/gear_handle_status",
        "XPLMSetDatai sim/cockpit/electrical/landing_lights_on",
        "XPLMGetDatavf sim/aircraft/parts/acf_gear_deploy",
        "XPLMSetDatavf sim/aircraft/parts/acf_gear_deploy",
        "XPLMSetDataf sim/flightmodel/controls/sbrkrat",
        "XPLMSetDataf sim/flightmodel/controls/sbrkrqst",
        "XPLMSetDatai sim/cockpit/switches/auto_brake_settings",
        "XPLMSetDataf sim/flightmodel/controls/l_brake_add",
        "XPLMSetDataf sim/flightmodel/controls/r_brake_add",
        "XPLMSetDataf sim/flightmodel/position/alpha",
        "XPLMSetDataf sim/flightmodel/controls/elv_trim",
        "XPLMSetDataf sim/flightmodel/controls/flaprat",
        "XPLMSetDatavf sim/flightmodel/parts/nrml_force",
        "XPLMSetDataf sim/flightmodel/forces/faxil_prop",
        "XPLMSetDataf sim/flightmodel/forces/fnrml_aero",
        "XPLMSetDataf sim/flightmodel/forces/faxil_aero",
        "XPLMSetDataf sim/flightmodel/position/indicated_airspeed",
        "XPLMSetDataf sim/flightmodel/position/hpath",
        "XPLMSetDataf sim/flightmodel/position/vpath",
        "XPLMSetDataf sim/flightmodel/misc/machno",
        "XPLMSetDataf sim/flightmodel/position/groundspeed",
        "XPLMSetDataf sim/cockpit/gyros/the_vac_ind_deg",
        "XPLMSetDataf sim/cockpit/gyros/phi_vac_ind_deg",
        "XPLMSetDatai sim/cockpit/misc/over_outer_marker",
        "XPLMSetDatai sim/cockpit/misc/over_middle_marker",
        "XPLMSetDatai sim/cockpit/misc/over_inner_marker",
    };
    for (const char *call : rest) expected.push_back(call);
    // 22 engine arrays, 4 integer arrays, 36 switches, 5 weights and 44 other calls make 111.
    // Checking the expected list first separates a mistake in the list from a change in the
    // plug-in.
    ASSERT_EQ(expected.size(), 2u + 111u);
    EXPECT_EQ(calls, expected);
}

TEST_F(StepTest, SimulatorWithoutMarkerDatarefsGetsNoMarkerWrites) {
    // The datarefs have to go before ApplyDistinctRecord starts the plug-in, so that it finds the
    // markers missing from the beginning.
    for (const char *name : {"sim/cockpit/misc/over_outer_marker", "sim/cockpit/misc/over_middle_marker",
                             "sim/cockpit/misc/over_inner_marker"})
        simhost::RemoveDataref(name);
    ApplyDistinctRecord();
    // 111 calls less the three marker writes leave 108; the two throttle-limit reads are
    // unaffected.
    EXPECT_EQ(DataAccessCalls().size(), 2u + 108u);
    // An empty dataref name in the log means a call on a null handle. XPLMWorldToLocal is excepted
    // because it takes no handle.
    for (const simhost::HostCall &call : DataAccessCalls())
        EXPECT_FALSE(call.Dataref.empty() && call.Function != "XPLMWorldToLocal")
            << call.Function << " on a null handle";
    EXPECT_TRUE(simhost::Faults().empty());
}

// What one simulator version expects of the gear array and the altitude.
struct VersionCase {
    int version;
    // Number of elements in the single gear write, counted from element 0.
    int count;
    // First and last element, both included, that take the recorded gear value. Up to version 799
    // the window ends at the last element written, such as 56 of 57. From 800 on it is 0 to 5 of
    // 10, so elements 6 to 9 are written back with what they held.
    int first;
    int last;
    // Whether the height of the ground is added to the recorded altitude.
    bool addsGround;
};

// Runs the step once for each simulator version in the list below.
class StepVersionTest : public StepTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(StepVersionTest, GearWindowAndAltitudeFollowTheSimulatorVersion) {
    const VersionCase c = GetParam();
    // The version must be set before the plug-in starts, which happens in ApplyDistinctRecord.
    simhost::SetVersions(c.version, 400);
    simhost::RemoveDataref("sim/aircraft/parts/acf_gear_deploy");
    // 80 elements are more than the largest write of 73, so the untouched tail can be checked as
    // well.
    simhost::AddDataref("sim/aircraft/parts/acf_gear_deploy", simhost::DatarefType::FloatArray, 80);
    // 0.25 differs from the recorded 0.6, which shows exactly which elements changed.
    simhost::SetDatarefFloats("sim/aircraft/parts/acf_gear_deploy", std::vector<float>(80, 0.25f));
    // Ground 100 m below the aircraft's 400 m.
    simhost::SetDatarefNumber("sim/flightmodel/position/elevation", 400.0);
    simhost::SetDatarefNumber("sim/flightmodel/position/y_agl", 300.0);
    ApplyDistinctRecord();

    const std::vector<simhost::HostCall> writes = CallsTo("XPLMSetDatavf", "sim/aircraft/parts/acf_gear_deploy");
    // One write is required, so a window written piece by piece would fail even with the right
    // final values.
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].Count, c.count);
    const std::vector<float> gear = Floats("sim/aircraft/parts/acf_gear_deploy");
    for (int i = 0; i < 80; ++i) EXPECT_FLOAT_EQ(gear[i], i >= c.first && i <= c.last ? 0.6f : 0.25f) << i;

    const double groundFeet = 100.0 * 3.280839895013123;
    // With the ground added, 1000 ft + 328.08 ft is 1328.08 ft, or 404.8 m; without it the result
    // is 304.8 m.
    const double expectedFeet = 1000.0 + (c.addsGround ? groundFeet : 0.0);
    EXPECT_NEAR(Number("sim/flightmodel/position/elevation"), expectedFeet * 0.3048, 1e-4);
}

// 799 and 800 sit on either side of the change in both the gear window and the altitude rule. 650
// stands for the smaller, older window and 750 for the one that lasts through 799.
INSTANTIATE_TEST_SUITE_P(Versions, StepVersionTest,
                         ::testing::Values(VersionCase{650, 57, 52, 56, true}, VersionCase{750, 73, 67, 72, true},
                                           VersionCase{799, 73, 67, 72, true}, VersionCase{800, 10, 0, 5, false},
                                           VersionCase{900, 10, 0, 5, false}),
                         [](const auto &info) { return "Version" + std::to_string(info.param.version); });

// Values the writer derives from single fields: the flap detent, the speed
// brake (none while the spoilers are armed) and the auto-brake setting (one
// less than recorded).
TEST_F(StepTest, DerivedControlValuesFollowTheirTables) {
    const float nan = std::nanf("");
    // The first four members go into the record and the last three are what must come out. Listed
    // flap detents give flaps / 40 after truncation, so 15.9 counts as 15 and gives 0.375.
    // Settings outside the list, such as 3, -1 or NaN, give 1.0. Any non-zero arm value, negative
    // ones included, forces the speed brake to 0, and an auto-brake byte of 0 gives -1.
    const struct {
        float Flaps;
        std::int32_t SpoilerArm;
        float SpoilerCtrl;
        std::uint8_t AutoBrake;
        float Detent, SpeedBrake;
        int AutoBrakeSetting;
    } cases[] = {
        {0.0f, 0, 0.7f, 0, 0.0f, 0.7f, -1},   {1.0f, 1, 0.7f, 1, 0.025f, 0.0f, 0},
        {2.0f, -1, 0.4f, 4, 0.05f, 0.0f, 3},  {5.0f, 0, 0.25f, 255, 0.125f, 0.25f, 254},
        {10.0f, 2, 1.0f, 2, 0.25f, 0.0f, 1},  {15.9f, 0, 0.0f, 3, 0.375f, 0.0f, 2},
        {20.0f, 0, 0.5f, 0, 0.5f, 0.5f, -1},  {25.0f, 0, 0.5f, 0, 0.625f, 0.5f, -1},
        {30.0f, 0, 0.5f, 0, 0.75f, 0.5f, -1}, {40.0f, 0, 0.5f, 0, 1.0f, 0.5f, -1},
        {3.0f, 0, 0.5f, 0, 1.0f, 0.5f, -1},   {-1.0f, 0, 0.5f, 0, 1.0f, 0.5f, -1},
        {nan, 0, 0.5f, 0, 1.0f, 0.5f, -1},
    };
    const int count = static_cast<int>(sizeof cases / sizeof cases[0]);
    // Record i + 1 holds case i; Goto reaches records 1 to LastRecord - 1.
    RecordBuilder records(count + 2);
    for (int i = 0; i < count; ++i)
        records.Float(i + 1, 72, cases[i].Flaps)
            .Int32(i + 1, 93, cases[i].SpoilerArm)
            .Float(i + 1, 97, cases[i].SpoilerCtrl)
            .UInt8(i + 1, 84, cases[i].AutoBrake);
    SetAircraft();
    LoadPlugin();
    WriteFile("cases.frd", records.Bytes());
    PickMenu("Run");
    LoadFlightThroughDialog(*this, ControlWidget(" Open File"), "cases");
    ASSERT_EQ(MessageLine(0), "");
    for (int i = 0; i < count; ++i) {
        // Goto applies the record at once, so the datarefs can be read without advancing time.
        // Each case is typed as its record number, one more than its index.
        simhost::TypeInto(Child(kGotoField), std::to_string(i + 1));
        simhost::Click(ControlWidget(" Goto DP"));
        EXPECT_FLOAT_EQ(Number("sim/flightmodel/controls/flaprqst"), cases[i].Detent) << "flaps " << cases[i].Flaps;
        EXPECT_FLOAT_EQ(Number("sim/flightmodel/controls/sbrkrat"), cases[i].SpeedBrake) << "case " << i;
        // The ratio and the request must agree, because the plug-in writes the same derived speed
        // brake value to both.
        EXPECT_FLOAT_EQ(Number("sim/flightmodel/controls/sbrkrqst"), cases[i].SpeedBrake) << "case " << i;
        EXPECT_EQ(Number("sim/cockpit/switches/auto_brake_settings"), cases[i].AutoBrakeSetting) << "case " << i;
    }
}

}  // namespace
}  // namespace tarnwick::test
