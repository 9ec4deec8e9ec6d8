// The cockpit in X-Plane 12 and 11 (the host's Cockpit view): the yoke and
// pedals, the control surfaces, the reversers, the flap handle at the
// aircraft's own detents and the vertical speed show the record while the
// plug-in flies, and go back to the simulator's own when it hands back.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/host_queries.h"
#include "support/transport_helpers.h"

namespace tarnwick::test {
namespace {

// Byte offsets of float fields within a record. The records are packed, so the spoilers at 101 and
// 105 are not on 4-byte boundaries.
constexpr int kAileron = 52, kElevator = 56, kRudder = 60, kVvi = 68, kFlaps = 72;
constexpr int kLeftSpoiler = 101, kRightSpoiler = 105, kIndicatedAirspeed = 312;
// The throttle of engine e is at 112 + 40 * e + 28: 140 for the first engine, 180 for the second.
constexpr int kEngineBase = 112, kEngineBlock = 40, kThrottleOffset = 28;
const char kControls[] = "sim/aircraft/controls/";

// Level flight north at 3000 ft; the tests set the cockpit's fields.
RecordBuilder LevelFlight(int count) {
    RecordBuilder records(count);
    for (int i = 0; i < count; ++i) {
        records.Double(i, 0, 47.0 + 1e-5 * i).Double(i, 8, 8.0).Double(i, 16, 3000.0).Double(i, 32, 2500.0);
        records.Float(i, kIndicatedAirspeed, 120.0f);
    }
    return records;
}

class CockpitTest : public TransportTest {
protected:
    simhost::Profile HostProfile() const override { return simhost::Profile::XPlane12; }

    // The user loads an aircraft with these limits: the plug-in reads them again.
    void LoadAircraft(const std::vector<std::pair<const char *, double>> &values) {
        // The datarefs must be set before the message, because the plug-in takes the limits when
        // it hears of the new aircraft.
        for (const auto &value : values) simhost::SetDatarefNumber(std::string(kControls) + value.first, value.second);
        simhost::SendPlaneLoaded(0);
        Frames(1);
    }
    void LoadDetents(const std::vector<float> &angles) {
        // The count leaves out the angle at index 0: four angles give 3 detents, a single one
        // gives 0. The list must not be empty, since size() - 1 would wrap to a huge number.
        simhost::SetDatarefNumber(std::string(kControls) + "acf_flap_detents", static_cast<double>(angles.size() - 1));
        simhost::SetDatarefFloats(std::string(kControls) + "acf_flap_dn", angles);
        simhost::SendPlaneLoaded(0);
        Frames(1);
    }
    void Frames(int count) { simhost::AdvanceTime(count / static_cast<double>(FramesPerSecond())); }
    // Shows a data point and lets the simulator's model run after it.
    simhost::Cockpit ShowPoint(int point) {
        GoTo(std::to_string(point));
        // Reading after two frames shows what the simulator leaves standing, not just what was
        // written.
        Frames(2);
        return simhost::ReadCockpit();
    }
};

TEST_F(CockpitTest, YokePedalsAndSurfacesShowTheRecordWithinTheAircraftsTravel) {
    // Up and down travel differ for aileron and elevator, so scaling by the wrong limit shows: 10
    // degrees of aileron are 0.5 of the 20 up but 0.67 of the 15 down.
    LoadAircraft({{"acf_ail1_up", 20},
                  {"acf_ail1_dn", 15},
                  {"acf_elev_up", 20},
                  {"acf_elev_dn", 15},
                  {"acf_rudd_lr", 30},
                  {"acf_splr_up", 45}});
    RecordBuilder flight = LevelFlight(20);
    flight.Float(5, kAileron, -10.0f).Float(5, kElevator, 3.0f).Float(5, kRudder, 6.0f);
    flight.Float(5, kLeftSpoiler, 12.0f).Float(5, kRightSpoiler, 50.0f);
    // Beyond the travel: the yoke stops at its end, the surfaces at their limits.
    flight.Float(8, kAileron, 40.0f).Float(8, kElevator, -25.0f).Float(8, kRudder, -31.0f);
    LoadFlight(flight.Bytes());

    simhost::Cockpit cockpit = ShowPoint(5);
    EXPECT_FLOAT_EQ(cockpit.YokeRoll, 0.5f);
    // Positive deflections are down for the elevator, and the yoke has the opposite sign: 3 of 15
    // degrees give -0.2. The pedals follow the same rule, 6 of 30 degrees giving -0.2.
    EXPECT_FLOAT_EQ(cockpit.YokePitch, -0.2f);
    EXPECT_FLOAT_EQ(cockpit.YokeHeading, -0.2f);
    EXPECT_FLOAT_EQ(cockpit.RightAileron, -10.0f) << "the recorded aileron goes up for a roll right";
    EXPECT_FLOAT_EQ(cockpit.LeftAileron, 7.5f) << "the other goes down by half its travel";
    EXPECT_FLOAT_EQ(cockpit.LeftElevator, 3.0f);
    EXPECT_FLOAT_EQ(cockpit.RightElevator, 3.0f);
    EXPECT_FLOAT_EQ(cockpit.LeftRudder, 6.0f);
    EXPECT_FLOAT_EQ(cockpit.RightRudder, 6.0f);
    EXPECT_FLOAT_EQ(cockpit.LeftSpoiler, 12.0f);
    EXPECT_FLOAT_EQ(cockpit.RightSpoiler, 45.0f);

    cockpit = ShowPoint(8);
    // An aileron of 40 over the down travel of 15 is 2.67, so the yoke stops at -1, the right
    // aileron at 15 down and the left one, moving the other way, at its full 20 up.
    EXPECT_FLOAT_EQ(cockpit.YokeRoll, -1.0f);
    EXPECT_FLOAT_EQ(cockpit.YokePitch, 1.0f);
    EXPECT_FLOAT_EQ(cockpit.YokeHeading, 1.0f);
    EXPECT_FLOAT_EQ(cockpit.RightAileron, 15.0f);
    EXPECT_FLOAT_EQ(cockpit.LeftAileron, -20.0f);
    EXPECT_FLOAT_EQ(cockpit.LeftElevator, -20.0f);
    EXPECT_FLOAT_EQ(cockpit.LeftRudder, -30.0f);
    EXPECT_FLOAT_EQ(simhost::GetDatarefNumber("sim/joystick/FC_roll"), -40.0f / 15.0f)
        << "the stability input keeps the unclamped command";

    // Handed back, the yoke is the user's joystick again and the surfaces the flight model's.
    PickMenu("Quit");
    // Point 8 left the yoke and the surfaces at their ends, so the zeros below show that the
    // simulator's own values have replaced them.
    Frames(1);
    cockpit = simhost::ReadCockpit();
    EXPECT_EQ(cockpit.YokeRoll, 0.0f);
    EXPECT_EQ(cockpit.YokePitch, 0.0f);
    EXPECT_EQ(cockpit.YokeHeading, 0.0f);
    EXPECT_EQ(cockpit.RightAileron, 0.0f);
    EXPECT_EQ(cockpit.LeftElevator, 0.0f);
    EXPECT_EQ(cockpit.RightRudder, 0.0f);
}

TEST_F(CockpitTest, ReversersDeployForAReverseThrottleOnly) {
    RecordBuilder flight = LevelFlight(20);
    // The first two engines get a throttle; the third is left alone to show that its mode does not
    // change with theirs.
    for (int e = 0; e < 2; ++e) {
        flight.Float(4, kEngineBase + e * kEngineBlock + kThrottleOffset, -0.8f);
        flight.Float(6, kEngineBase + e * kEngineBlock + kThrottleOffset, 0.3f);
    }
    LoadFlight(flight.Bytes());
    simhost::Cockpit cockpit = ShowPoint(4);
    // Mode 3 is reverse, mode 1 is normal.
    EXPECT_EQ(cockpit.PropMode[0], 3);
    EXPECT_EQ(cockpit.PropMode[1], 3);
    EXPECT_EQ(cockpit.PropMode[2], 1) << "an engine at idle is in normal mode";
    EXPECT_EQ(simhost::GetDatarefNumber("sim/operation/override/override_prop_mode"), 1.0);
    cockpit = ShowPoint(6);
    EXPECT_EQ(cockpit.PropMode[0], 1);
    EXPECT_EQ(cockpit.PropMode[1], 1);

    // Going back to the reverse point matters: after point 6 the mode is already 1, and the check
    // after Quit would prove nothing.
    ShowPoint(4);
    PickMenu("Quit");
    Frames(1);
    EXPECT_EQ(simhost::ReadCockpit().PropMode[0], 1) << "handed back, the simulator's own mode";
    EXPECT_EQ(simhost::GetDatarefNumber("sim/operation/override/override_prop_mode"), 0.0);
}

TEST_F(CockpitTest, TheFlapHandleStopsAtTheAircraftsNearestDetent) {
    // The handle's place is the detent's index over the last index, not a share of the angle: 20
    // degrees is index 2 of 3, so 2/3 and not 20/35. 28 is 8 away from 20 but 7 from 35, so it
    // goes to the last detent. Angles outside the range go to the nearer end.
    LoadDetents({0.0f, 10.0f, 20.0f, 35.0f});
    const struct {
        float flaps, handle;
    } cases[] = {
        {20.0f, 2.0f / 3.0f}, {0.0f, 0.0f},  {4.0f, 0.0f},  {15.0f, 1.0f / 3.0f},  // as near 10 as 20: the lower
        {28.0f, 1.0f},        {50.0f, 1.0f}, {-5.0f, 0.0f},
    };
    RecordBuilder flight = LevelFlight(20);
    // Case i is stored at point i + 2, so the cases take points 2 to 8 of the 20 records.
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) flight.Float(i + 2, kFlaps, cases[i].flaps);
    LoadFlight(flight.Bytes());
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
        EXPECT_FLOAT_EQ(ShowPoint(i + 2).FlapHandle, cases[i].handle) << "flaps " << cases[i].flaps;
}

TEST_F(CockpitTest, AnAircraftWithoutDetentsGetsTheFixedTable) {
    // A single angle sets the detent count to 0. 15 degrees then give 0.375 from the table, where
    // the four detents of the test above give 1/3.
    LoadDetents({0.0f});
    RecordBuilder flight = LevelFlight(20);
    flight.Float(3, kFlaps, 15.0f).Float(4, kFlaps, 28.0f);
    LoadFlight(flight.Bytes());
    EXPECT_FLOAT_EQ(ShowPoint(3).FlapHandle, 0.375f);
    EXPECT_FLOAT_EQ(ShowPoint(4).FlapHandle, 1.0f) << "a detent the table does not name";
}

TEST_F(CockpitTest, TheVerticalSpeedIndicatorShowsTheRecordAndTheSimulatorsOwnAfterwards) {
    RecordBuilder flight = LevelFlight(20);
    // The record holds metres per second and the indicator shows feet per minute: 2.54 * 60 /
    // 0.3048 is 500, and -5.08 gives -1000.
    flight.Float(5, kVvi, 2.54f).Float(6, kVvi, -5.08f);
    LoadFlight(flight.Bytes());
    simhost::Cockpit cockpit = ShowPoint(5);
    EXPECT_NEAR(cockpit.VerticalSpeedFpm, 500.0, 1e-3);
    // 120 knots indicated at 3000 ft are about 125 knots true.
    EXPECT_NEAR(cockpit.TrueAirspeed, 120.0 * 1852.0 / 3600.0 * 1.0451, 0.05);
    EXPECT_NEAR(ShowPoint(6).VerticalSpeedFpm, -1000.0, 1e-3);

    PickMenu("Quit");
    Frames(2);
    // The aircraft may still be climbing or sinking, so the expected reading is converted from its
    // actual velocity.
    const double climb = simhost::GetDatarefNumber("sim/flightmodel/position/local_vy");
    EXPECT_NEAR(simhost::ReadCockpit().VerticalSpeedFpm, climb * 60.0 / 0.3048, 1e-2)
        << "the simulator's own, from the aircraft's velocity";
}

TEST_F(CockpitTest, AMissingCockpitDatarefIsLoggedAndTheOthersAreWritten) {
    // The plug-in looks its names up when it loads, so it must be unloaded before the dataref is
    // removed and loaded again afterwards. Clearing loaded_ keeps the fixture's flag in step.
    simhost::UnloadPlugin();
    loaded_ = false;
    simhost::RemoveDataref("sim/joystick/yoke_roll_ratio");
    LoadPlugin();
    PickMenu("Run");
    RecordBuilder flight = LevelFlight(20);
    flight.Float(5, kAileron, -10.0f).Float(5, kElevator, 3.0f);
    LoadFlight(flight.Bytes());
    const simhost::Cockpit cockpit = ShowPoint(5);
    EXPECT_NE(simhost::DebugLog().find("Tarnwick: the simulator has no dataref sim/joystick/yoke_roll_ratio\n"),
              std::string::npos);
    EXPECT_NE(cockpit.YokePitch, 0.0f);
    EXPECT_NE(cockpit.RightAileron, 0.0f);
    EXPECT_TRUE(simhost::Faults().empty());
    // Each of the cockpit's names is looked up once, at start.
    const std::vector<std::string> lookups = simhost::DatarefLookups();
    // The missing name is in the list too: failing to find it must not lead to another lookup at
    // Run or while playing.
    for (const char *name :
         {"sim/joystick/yoke_roll_ratio", "sim/joystick/yoke_pitch_ratio", "sim/flightmodel/controls/lsplrdef",
          "sim/flightmodel/engine/ENGN_propmode", "sim/flightmodel/position/vh_ind_fpm",
          "sim/aircraft/controls/acf_flap_dn", "sim/operation/override/override_control_surfaces"})
        EXPECT_EQ(std::count(lookups.begin(), lookups.end(), name), 2) << name << ": once per load, loaded twice";
}

// Changes just the host. The tests of CockpitTest do not run again here, since TEST_F ties a test
// to the fixture it names.
class CockpitIn11Test : public CockpitTest {
protected:
    simhost::Profile HostProfile() const override { return simhost::Profile::XPlane11; }
};

// X-Plane 11 makes true airspeed read-only: the plug-in leaves it alone.
TEST_F(CockpitIn11Test, TheCockpitShowsTheRecordAndNothingGoesToAReadOnlyDataref) {
    RecordBuilder flight = LevelFlight(20);
    flight.Float(5, kVvi, 2.54f).Float(5, kAileron, -10.0f);
    flight.Float(5, kEngineBase + kThrottleOffset, -0.5f);
    LoadFlight(flight.Bytes());
    // Recording has to start before the point is shown, or the search for true airspeed writes
    // below would come up empty whatever the plug-in did.
    simhost::RecordCalls(true);
    const simhost::Cockpit cockpit = ShowPoint(5);
    EXPECT_NEAR(cockpit.VerticalSpeedFpm, 500.0, 1e-3);
    EXPECT_EQ(cockpit.PropMode[0], 3);
    EXPECT_NE(cockpit.YokeRoll, 0.0f);
    EXPECT_TRUE(CallsTo("XPLMSetDataf", "sim/flightmodel/position/true_airspeed").empty());
    EXPECT_TRUE(simhost::DroppedWrites().empty());
    EXPECT_EQ(simhost::GetDatarefInts("sim/flightmodel/engine/ENGN_propmode").size(), 8u);
}

}  // namespace
}  // namespace tarnwick::test
