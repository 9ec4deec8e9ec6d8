// The plug-in in the simulator users run, X-Plane 12 as published (the
// host's xp12 profile): playback in real time at the simulator's frame rate,
// smooth between the records, written where that simulator takes it and
// holding against its own model, and leaving alone what is not the user's
// aircraft.
#include <XPLMPlugin.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/host_queries.h"
#include "support/transport_helpers.h"

namespace tarnwick::test {
namespace {

const char kPlanePath[] = "sim/operation/override/override_planepath";
const char kFuelFlow[] = "sim/flightmodel/engine/ENGN_FF_";
const char kThrottleUsed[] = "sim/flightmodel/engine/ENGN_thro_use";
const char kAirspeed[] = "sim/flightmodel/position/indicated_airspeed";
const char kLatitude[] = "sim/flightmodel/position/latitude";
const char kElevation[] = "sim/flightmodel/position/elevation";

// Record i of the flight: a straight climb north at one metre a record,
// its altitude a parabola (which the curve through the records follows
// exactly), high above the ground.
constexpr double kStartLatitude = 47.0;
constexpr double kLatitudePerRecord = 1e-5;
double AltitudeFeet(double record) { return 3000.0 + 0.05 * record * record; }

constexpr int kEngineBase = 112;  // the first engine's gauges
constexpr int kEngineBlock = 40;  // bytes per engine
constexpr int kFuelFlowOffset = 20, kThrottleOffset = 28;

RecordBuilder ClimbingFlight(int count) {
    RecordBuilder records(count);
    for (int i = 0; i < count; ++i) {
        records.Double(i, 0, kStartLatitude + kLatitudePerRecord * i);
        records.Double(i, 8, 8.0);
        records.Double(i, 16, AltitudeFeet(i));
        records.Double(i, 32, AltitudeFeet(i) - 500.0);         // height above the ground
        records.Float(i, 48, 0.0f);                             // heading north
        records.Float(i, 312, 100.0f + static_cast<float>(i));  // indicated airspeed
        for (int e = 0; e < 4; ++e) {
            records.Float(i, kEngineBase + e * kEngineBlock + kFuelFlowOffset, 120.0f + static_cast<float>(i));
            records.Float(i, kEngineBase + e * kEngineBlock + kThrottleOffset, 0.5f + 0.001f * static_cast<float>(i));
        }
        records.Float(i, 708, 300.0f + static_cast<float>(i));  // fixed mass
        records.Float(i, 712, 40.0f);                           // fuel masses
        records.Float(i, 716, 41.0f);
        records.Float(i, 720, 42.0f);
        records.Float(i, 724, 5.0f);  // jettison mass
    }
    return records;
}

class XPlane12Test : public TransportTest {
protected:
    simhost::Profile HostProfile() const override { return simhost::Profile::XPlane12; }

    void Frames(int count) { simhost::AdvanceTime(count / static_cast<double>(FramesPerSecond())); }
    // The playback time the simulator shows, in records, read back from latitude.
    double RecordShown() const { return (simhost::GetDatarefNumber(kLatitude) - kStartLatitude) / kLatitudePerRecord; }
    int ShownPoint() const { return std::stoi(Text(kGotoField)); }
};

TEST_F(XPlane12Test, ATrafficPluginsAircraftKeepsItsPlanePathThroughRunPlaybackQuitAndDisable) {
    std::vector<int> traffic(20, 0);
    traffic[3] = 1;
    simhost::SetDatarefInts(kPlanePath, traffic);
    simhost::RecordCalls(true);
    PickMenu("Run");
    LoadFlight(ClimbingFlight(100).Bytes());
    Press(" >");
    Frames(60);
    EXPECT_EQ(simhost::GetDatarefInts(kPlanePath)[3], 1) << "while playing";
    EXPECT_EQ(simhost::GetDatarefInts(kPlanePath)[0], 1);
    PickMenu("Quit");
    Frames(2);
    EXPECT_EQ(simhost::GetDatarefInts(kPlanePath)[3], 1) << "after Quit";
    PickMenu("Run");
    simhost::DisablePlugin();
    Frames(2);
    EXPECT_EQ(simhost::GetDatarefInts(kPlanePath)[3], 1) << "after disabling";
    EXPECT_EQ(simhost::GetDatarefInts(kPlanePath)[0], 0);
    const std::vector<simhost::HostCall> writes = CallsTo("XPLMSetDatavi", kPlanePath);
    ASSERT_FALSE(writes.empty());
    for (const simhost::HostCall &write : writes) {
        EXPECT_EQ(write.Offset, 0);
        EXPECT_EQ(write.Count, 1) << "only the user's aircraft, element 0, is the plug-in's";
    }
}

TEST_F(XPlane12Test, TheWeightsReachTheFlightModel) {
    LoadFlight(ClimbingFlight(20).Bytes());
    GoTo("7");
    Frames(1);
    const struct {
        const char *dataref;
        double recorded;
    } weights[] = {
        {"sim/flightmodel/weight/m_fixed", 307.0},  {"sim/flightmodel/weight/m_fuel1", 40.0},
        {"sim/flightmodel/weight/m_fuel2", 41.0},   {"sim/flightmodel/weight/m_fuel3", 42.0},
        {"sim/flightmodel/weight/m_jettison", 5.0},
    };
    for (const auto &weight : weights)
        EXPECT_EQ(simhost::GetDatarefNumber(weight.dataref), weight.recorded) << weight.dataref;
    EXPECT_FALSE(simhost::HasDataref("sim/aircraft/weight/m_fixed")) << "X-Plane has no such dataref";
}

// X-Plane shows an armed speed brake by a request of -0.5, not deployed.
TEST_F(XPlane12Test, AnArmedSpeedBrakeIsRequestedAsArmed) {
    constexpr int kSpoilerArm = 93, kSpoilerCtrl = 97;
    RecordBuilder flight = ClimbingFlight(20);
    flight.Int32(7, kSpoilerArm, 1).Float(7, kSpoilerCtrl, 0.7f);
    flight.Int32(9, kSpoilerArm, 0).Float(9, kSpoilerCtrl, 0.7f);
    LoadFlight(flight.Bytes());
    GoTo("7");
    Frames(1);
    EXPECT_FLOAT_EQ(simhost::GetDatarefNumber("sim/flightmodel/controls/sbrkrqst"), -0.5f);
    EXPECT_FLOAT_EQ(simhost::GetDatarefNumber("sim/flightmodel/controls/sbrkrat"), 0.0f);
    GoTo("9");
    Frames(1);
    EXPECT_FLOAT_EQ(simhost::GetDatarefNumber("sim/flightmodel/controls/sbrkrqst"), 0.7f);
    EXPECT_FLOAT_EQ(simhost::GetDatarefNumber("sim/flightmodel/controls/sbrkrat"), 0.7f);
}

TEST_F(XPlane12Test, AnotherAircraftLoadedChangesNothing) {
    LoadFlight(ClimbingFlight(100).Bytes());
    Press(" >");
    Frames(10);
    simhost::RecordCalls(true);
    simhost::ClearRecordedCalls();
    simhost::SendPlaneLoaded(3);
    Frames(10);
    EXPECT_TRUE(CallsTo("XPLMSetDatai", "sim/operation/override/override_joystick").empty())
        << "the overrides are not renewed for a traffic aircraft";
    EXPECT_TRUE(CallsTo("XPLMGetDataf", "sim/aircraft/controls/acf_elev_up").empty())
        << "the user's aircraft's limits are not read again";

    // With the windows closed, the user's aircraft stays the user's.
    simhost::ClickCloseBox(ControlWindow());
    simhost::SendPlaneLoaded(3);
    Frames(2);
    EXPECT_TRUE(OverridesAre(0));

    // The user's own aircraft (index 0) is renewed at the next frame.
    PickMenu("Run");
    Press(" >");
    simhost::ClearRecordedCalls();
    simhost::SendPlaneLoaded(0);
    Frames(2);
    EXPECT_EQ(CallsTo("XPLMSetDatai", "sim/operation/override/override_joystick").size(), 3u) << "on, then off and on";
}

TEST_F(XPlane12Test, FuelFlowThrottleAndAirspeedHoldAfterTheFrameAndGiveWayAfterQuit) {
    // The simulator's own values, which its model computes every frame.
    simhost::SetDatarefFloats(kFuelFlow, std::vector<float>(16, 0.002f));
    simhost::SetDatarefFloats(kThrottleUsed, std::vector<float>(16, 0.25f));
    simhost::SetDatarefNumber(kAirspeed, 60.0);
    const float forwardLimit = static_cast<float>(simhost::GetDatarefNumber("sim/aircraft/engine/acf_throtmax_FWD"));
    LoadFlight(ClimbingFlight(20).Bytes());
    GoTo("10");
    Frames(3);
    EXPECT_FLOAT_EQ(simhost::GetDatarefFloats(kFuelFlow)[0], static_cast<float>(130.0 / 12000.0));
    EXPECT_FLOAT_EQ(simhost::GetDatarefFloats(kThrottleUsed)[2], 0.51f * forwardLimit);
    EXPECT_FLOAT_EQ(static_cast<float>(simhost::GetDatarefNumber(kAirspeed)), 110.0f);

    PickMenu("Quit");
    Frames(1);
    EXPECT_FLOAT_EQ(simhost::GetDatarefFloats(kFuelFlow)[0], 0.002f);
    EXPECT_FLOAT_EQ(simhost::GetDatarefFloats(kThrottleUsed)[2], 0.25f);
    EXPECT_FLOAT_EQ(static_cast<float>(simhost::GetDatarefNumber(kAirspeed)), 60.0f);
}

TEST_F(XPlane12Test, APositionBetweenTwoRecordsLiesOnTheCurveBetweenThem) {
    LoadFlight(ClimbingFlight(200).Bytes());
    GoTo("20");
    Press(" >");
    int between = 0;
    for (int frame = 0; frame < 120; ++frame) {
        Frames(1);
        const double at = RecordShown();
        ASSERT_GE(at, 20.0);
        const double part = at - std::floor(at);
        if (part > 0.05 && part < 0.95) ++between;
        // The curve through the records follows their parabola; the chord between them lies up to
        // 0.05 / 4 feet below it.
        EXPECT_NEAR(simhost::GetDatarefNumber(kElevation), AltitudeFeet(at) * 0.3048, 0.0005) << "at record " << at;
        EXPECT_EQ(ShownPoint(), static_cast<int>(std::floor(at + 1e-6))) << "the windows show the record at that time";
    }
    EXPECT_GT(between, 60) << "most frames fall between two records";
}

TEST_F(XPlane12Test, AtMultiplierOneEveryRecordIsShownAndEveryFrameMoves) {
    LoadFlight(ClimbingFlight(200).Bytes());
    GoTo("1");
    Press(" >");
    int shown = ShownPoint();
    double lastZ = simhost::GetDatarefNumber("sim/flightmodel/position/local_z");
    for (int frame = 0; frame < 180; ++frame) {
        Frames(1);
        const int now = ShownPoint();
        EXPECT_TRUE(now == shown || now == shown + 1) << "from " << shown << " to " << now << " in one frame";
        shown = now;
        const double z = simhost::GetDatarefNumber("sim/flightmodel/position/local_z");
        EXPECT_NE(z, lastZ) << "frame " << frame << " showed the last frame's position";
        lastZ = z;
    }
    EXPECT_NEAR(shown, 1 + 75, 1) << "three seconds played";
}

TEST_F(XPlane12Test, TheLogNamesThePluginAndTheSimulatorAndNoMissingDataref) {
    const std::string log = simhost::DebugLog();
    EXPECT_NE(log.find("Tarnwick: version " TARNWICK_VERSION ", in X-Plane version 12100\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("Tarnwick: the simulator has no dataref"), std::string::npos) << log;
    EXPECT_TRUE(simhost::DeprecatedLookups().empty());
    EXPECT_TRUE(simhost::FeatureEnabled("XPLM_USE_NATIVE_PATHS"));
}

class XPlane12WithoutADatarefTest : public PluginTest {
protected:
    simhost::Profile HostProfile() const override { return simhost::Profile::XPlane12; }
    bool LoadOnSetUp() const override { return false; }
};

TEST_F(XPlane12WithoutADatarefTest, EachMissingDatarefIsLoggedOnce) {
    simhost::RemoveDataref("sim/flightmodel/engine/POINT_thrust");  // looked up twice
    LoadPlugin();
    const std::string log = simhost::DebugLog();
    const std::string line = "Tarnwick: the simulator has no dataref sim/flightmodel/engine/POINT_thrust\n";
    const std::size_t first = log.find(line);
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find(line, first + 1), std::string::npos) << "logged once";
}

// Slower frames than records: each frame moves on by more than one record.
class XPlane12At24Test : public XPlane12Test {
protected:
    int FramesPerSecond() const override { return 24; }
};

TEST_F(XPlane12At24Test, PlaybackKeepsTime) {
    LoadFlight(ClimbingFlight(400).Bytes());
    GoTo("1");
    Press(" >");
    Frames(24 * 10);
    // Ten seconds of flight in ten seconds, within the frame the press fell in.
    EXPECT_NEAR(RecordShown(), 1.0 + 250.0, 25.0 / 24.0 + 1e-6);
    EXPECT_NEAR(ShownPoint(), 251, 1);
}

}  // namespace
}  // namespace tarnwick::test
