// The aircraft handed to X-Plane 12's flight model (Quit, Fly From Here) goes
// on as recorded, and playback follows the simulator's clock: its pause, its
// own replay and its time acceleration. Starts, loops and the file's end
// move the aircraft as the transport says, without a glide or an overshoot.
#include <XPLMGraphics.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/host_queries.h"
#include "support/transport_helpers.h"

namespace tarnwick::test {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadiansPerDegree = kPi / 180.0;
constexpr double kEarthRadius = 6371000.0;
const char kLatitude[] = "sim/flightmodel/position/latitude";
const char kGearHandle[] = "sim/cockpit/switches/gear_handle_status";
const char kGearDeploy[] = "sim/aircraft/parts/acf_gear_deploy";
const char kQuaternion[] = "sim/flightmodel/position/q";

// Offsets in the record.
constexpr int kLatitudeAt = 0, kLongitudeAt = 8, kAltitudeAt = 16, kHeightAt = 32, kPitchAt = 40, kRollAt = 44,
              kHeadingAt = 48, kGearAt = 76;

// A steady turn to the right at 60 m/s, banked 25 degrees, nose 3 degrees
// up, 3 degrees of heading a second, the gear up, high above the ground.
constexpr double kTurnDegreesPerSecond = 3.0, kBank = 25.0, kPitch = 3.0, kSpeed = 60.0;

RecordBuilder SteadyTurn(int count) {
    RecordBuilder records(count);
    const double radius = kSpeed / (kTurnDegreesPerSecond * kRadiansPerDegree);
    for (int i = 0; i < count; ++i) {
        const double heading = 10.0 + kTurnDegreesPerSecond * i / 25.0;
        // The centre of the turn lies to the right of the track.
        const double bearing = (heading - 90.0) * kRadiansPerDegree;
        const double north = radius * std::cos(bearing), east = radius * std::sin(bearing);
        records.Double(i, kLatitudeAt, 47.0 + north / kEarthRadius / kRadiansPerDegree);
        records.Double(i, kLongitudeAt,
                       8.0 + east / (kEarthRadius * std::cos(47.0 * kRadiansPerDegree)) / kRadiansPerDegree);
        records.Double(i, kAltitudeAt, 5000.0);
        records.Double(i, kHeightAt, 4500.0);
        records.Float(i, kPitchAt, static_cast<float>(kPitch));
        records.Float(i, kRollAt, static_cast<float>(kBank));
        records.Float(i, kHeadingAt, static_cast<float>(std::fmod(heading, 360.0)));
        records.Float(i, kGearAt, 0.0f);
    }
    return records;
}

// A straight climb north, one record per 1e-5 degrees of latitude: the
// latitude the simulator holds names the playback time in records.
constexpr double kStartLatitude = 47.0, kLatitudePerRecord = 1e-5;

RecordBuilder NorthwardFlight(int count) {
    RecordBuilder records(count);
    for (int i = 0; i < count; ++i) {
        records.Double(i, kLatitudeAt, kStartLatitude + kLatitudePerRecord * i);
        records.Double(i, kLongitudeAt, 8.0);
        records.Double(i, kAltitudeAt, 3000.0);
        records.Double(i, kHeightAt, 2500.0);
    }
    return records;
}

// The quaternion of psi, theta, phi as X-Plane defines it (half-angles).
std::vector<double> QuaternionOf(double psi, double theta, double phi) {
    const double h = kPi / 360.0, a = h * psi, b = h * theta, c = h * phi;
    return {std::cos(a) * std::cos(b) * std::cos(c) + std::sin(a) * std::sin(b) * std::sin(c),
            std::cos(a) * std::cos(b) * std::sin(c) - std::sin(a) * std::sin(b) * std::cos(c),
            std::cos(a) * std::sin(b) * std::cos(c) + std::sin(a) * std::cos(b) * std::sin(c),
            -std::cos(a) * std::sin(b) * std::sin(c) + std::sin(a) * std::cos(b) * std::cos(c)};
}

double Number(const std::string &name) { return simhost::GetDatarefNumber(name); }

bool AnyFaultMentions(const std::string &text) {
    for (const std::string &fault : simhost::Faults())
        if (fault.find(text) != std::string::npos) return true;
    return false;
}

class HandOverTest : public TransportTest {
protected:
    simhost::Profile HostProfile() const override { return simhost::Profile::XPlane12; }
    void Frames(int count) { simhost::AdvanceTime(count / static_cast<double>(FramesPerSecond())); }
    double RecordShown() const { return (Number(kLatitude) - kStartLatitude) / kLatitudePerRecord; }
    int ShownPoint() const { return std::stoi(Text(kGotoField)); }

    void PlayTheTurn() {
        LoadFlight(SteadyTurn(1000).Bytes());
        Press(" >");
        Frames(120);
        ASSERT_TRUE(OverridesAre(1));
    }
    // The turn's body rates at its bank and pitch.
    void ExpectTheTurnsBodyRates() {
        const double theta = kPitch * kRadiansPerDegree, phi = kBank * kRadiansPerDegree;
        EXPECT_NEAR(Number("sim/flightmodel/position/P"), -kTurnDegreesPerSecond * std::sin(theta), 0.4);
        EXPECT_NEAR(Number("sim/flightmodel/position/Q"), kTurnDegreesPerSecond * std::cos(theta) * std::sin(phi), 0.4);
        EXPECT_NEAR(Number("sim/flightmodel/position/R"), kTurnDegreesPerSecond * std::cos(theta) * std::cos(phi), 0.4);
    }
};

TEST_F(HandOverTest, QuitInASteadyTurnHandsOverTheAttitudeAndTheTurn) {
    PlayTheTurn();
    const double psi = Number("sim/flightmodel/position/psi"), theta = Number("sim/flightmodel/position/theta"),
                 phi = Number("sim/flightmodel/position/phi");
    PickMenu("Quit");
    const std::vector<float> q = simhost::GetDatarefFloats(kQuaternion);
    const std::vector<double> expected = QuaternionOf(psi, theta, phi);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(q[i], expected[i], 0.002) << "q[" << i << "]";
    ExpectTheTurnsBodyRates();
    // The flight model goes on turning from there, smoothly.
    Frames(60);
    EXPECT_FALSE(AnyFaultMentions("hand-back"));
    EXPECT_NEAR(Number("sim/flightmodel/position/psi"), psi + kTurnDegreesPerSecond, 0.3);
    EXPECT_NEAR(Number("sim/flightmodel/position/phi"), kBank, 0.3);
    EXPECT_NEAR(Number("sim/flightmodel/position/theta"), kPitch, 0.3);
}

TEST_F(HandOverTest, FlyFromHereHandsOverWithTheGearAsRecordedAndTheWindowsStay) {
    PlayTheTurn();
    PickMenu("Fly From Here");
    EXPECT_TRUE(OverridesAre(0));
    EXPECT_EQ(Number(kGearHandle), 0) << "the gear stays up, unlike Quit";
    EXPECT_EQ(simhost::GetDatarefFloats(kGearDeploy)[0], 0.0f);
    EXPECT_TRUE(simhost::IsVisible(ControlWindow()));
    ExpectTheTurnsBodyRates();
    const std::string shown = Text(kGotoField);
    Frames(60);
    EXPECT_EQ(Text(kGotoField), shown) << "playback stopped";
    EXPECT_FALSE(AnyFaultMentions("hand-back"));
    // A transport command takes the aircraft back, as Run does.
    Press(" >");
    EXPECT_TRUE(OverridesAre(1));
    Frames(30);
    EXPECT_GT(ShownPoint(), std::stoi(shown));
}

// Far from the local frame's origin (at 0 north, 0 east) north lies off its
// -z axis: psi is the true heading plus that grid convergence, and the
// velocity points along the recording in the local frame, so the aircraft
// handed over flies on along it.
TEST_F(HandOverTest, AwayFromTheLocalOriginHeadingAndVelocityAreTheLocalFramesOwn) {
    LoadFlight(NorthwardFlight(1000).Bytes());
    Press(" >");
    Frames(60);
    double x = 0, y = 0, z = 0, northX = 0, northY = 0, northZ = 0;
    const double latitude = Number(kLatitude), longitude = Number("sim/flightmodel/position/longitude");
    XPLMWorldToLocal(latitude, longitude, 914.4, &x, &y, &z);
    XPLMWorldToLocal(latitude + 0.01, longitude, 914.4, &northX, &northY, &northZ);
    const double convergence = std::atan2(northX - x, z - northZ) / kRadiansPerDegree;
    ASSERT_LT(convergence, -5.0) << "8 degrees east at 47 north";
    EXPECT_NEAR(Number("sim/flightmodel/position/psi"), 360.0 + convergence, 0.01);
    EXPECT_NEAR(std::remainder(Number("sim/flightmodel/position/true_psi"), 360.0), 0.0, 0.01);

    const double at = RecordShown();
    PickMenu("Fly From Here");
    Frames(60);
    EXPECT_NEAR(RecordShown(), at + 25.0, 0.05) << "a second further north";
    EXPECT_NEAR(Number("sim/flightmodel/position/longitude"), 8.0, 1e-7) << "and no further east";
}

// A recording whose bank kinks at a record (rolling 7.5 deg/s, then level
// bank) handed over right there: the aircraft leaves with the rotation it
// was drawn in, not with a rate it never showed.
TEST_F(HandOverTest, AHandOverAtAKinkInTheRecordingIsSmooth) {
    RecordBuilder flight = NorthwardFlight(400);
    for (int i = 0; i < 400; ++i) flight.Float(i, kRollAt, static_cast<float>(std::min(i, 100) * -0.3));
    LoadFlight(flight.Bytes());
    GoTo("50");
    Press(" >");
    Frames(120);  // to record 100
    ASSERT_NEAR(RecordShown(), 100.0, 0.5);
    PickMenu("Fly From Here");
    Frames(2);
    EXPECT_FALSE(AnyFaultMentions("hand-back"));
}

TEST_F(HandOverTest, WhilePausedPlaybackStandsStillAndGoesOnAfterwards) {
    LoadFlight(NorthwardFlight(1000).Bytes());
    Press(" >");
    Frames(60);
    simhost::SetPaused(true);
    Frames(1);
    const std::string shown = Text(kGotoField);
    const double at = RecordShown();
    Frames(180);
    EXPECT_EQ(Text(kGotoField), shown);
    EXPECT_EQ(RecordShown(), at);
    EXPECT_TRUE(OverridesAre(1));
    simhost::SetPaused(false);
    Frames(60);
    EXPECT_NEAR(RecordShown(), at + 25.0, 1.0);
    const std::string log = simhost::DebugLog();
    EXPECT_NE(log.find("Tarnwick: playback waits: the simulator is paused"), std::string::npos) << log;
    EXPECT_NE(log.find("Tarnwick: playback goes on after the pause"), std::string::npos) << log;
}

TEST_F(HandOverTest, InTheSimulatorsReplayNothingIsWrittenAndTheAircraftIsTakenBackAfterIt) {
    LoadFlight(NorthwardFlight(1000).Bytes());
    Press(" >");
    Frames(60);
    const int before = ShownPoint();
    simhost::SetInReplay(true);
    simhost::RecordCalls(true);
    Frames(120);
    for (const simhost::HostCall &call : DataAccessCalls())
        EXPECT_NE(call.Dataref.rfind("sim/flightmodel/position/", 0), 0u) << call.Function << " " << call.Dataref;
    EXPECT_EQ(ShownPoint(), before);
    simhost::SetInReplay(false);
    Frames(1);
    EXPECT_FALSE(CallsTo("XPLMSetDatad", "sim/flightmodel/position/local_x").empty());
    EXPECT_FALSE(CallsTo("XPLMSetDatavi", "sim/operation/override/override_planepath").empty());
    EXPECT_NE(simhost::DebugLog().find("the simulator plays its replay"), std::string::npos);
}

TEST_F(HandOverTest, AtTwiceTheSimulatorsSpeedTenSecondsPlayFiveHundredDataPoints) {
    LoadFlight(NorthwardFlight(2000).Bytes());
    simhost::SetDatarefNumber("sim/time/sim_speed", 2);
    Press(" >");
    Frames(600);
    EXPECT_NEAR(ShownPoint(), 500, 1);
    EXPECT_NE(simhost::DebugLog().find("time acceleration: 2x"), std::string::npos);
}

// A start is a jump: the first frame after it is at the new place.
TEST_F(HandOverTest, TheFirstFrameAfterANewFileOrALoopedPlayIsAtTheNewPlace) {
    LoadFlight(NorthwardFlight(1000).Bytes(), "first.frd");
    Press(" >");
    Frames(600);
    Press(" Stop");
    LoadFlight(NorthwardFlight(1000).Bytes(), "second.frd");
    Press(" >");
    Frames(1);
    EXPECT_LT(RecordShown(), 1.5) << "a new file plays from its start";

    GoTo("100");
    Press(" [");
    GoTo("200");
    Press(" ]");
    GoTo("700");
    TickLoop();
    Press(" >");
    Frames(1);
    EXPECT_GE(RecordShown(), 100.0);
    EXPECT_LT(RecordShown(), 101.0) << "a looped Play starts at the segment's start";
}

TEST_F(HandOverTest, LoopingWithANegativeTimeMultiplierRepeatsTheSegment) {
    LoadFlight(NorthwardFlight(1000).Bytes());
    GoTo("100");
    Press(" [");
    GoTo("200");
    Press(" ]");
    Type(kTimeMultField, "-3");
    TickLoop();
    Press(" >");
    for (int frame = 0; frame < 60 * 10; ++frame) {
        Frames(1);
        ASSERT_GE(ShownPoint(), 100) << "frame " << frame;
        ASSERT_LE(ShownPoint(), 200) << "frame " << frame;
    }
    Press(" <");
    for (int frame = 0; frame < 60 * 10; ++frame) {
        Frames(1);
        ASSERT_GE(ShownPoint(), 100) << "backward, frame " << frame;
        ASSERT_LE(ShownPoint(), 200) << "backward, frame " << frame;
    }
}

TEST_F(HandOverTest, TheLastFramesEndAtTheLastRecord) {
    LoadFlight(NorthwardFlight(100).Bytes());
    GoTo("90");
    Press(" >");
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1);
        ASSERT_LE(RecordShown(), 99.0 + 1e-6) << "frame " << frame;
    }
    EXPECT_NEAR(RecordShown(), 99.0, 1e-6);
}

// The after-flight-model phase only corrects the flight model: the closed
// file dialog is destroyed before it, and playback's windows refresh there.
TEST_F(HandOverTest, WindowWorkKeepsOutOfTheAfterFlightModelPhase) {
    LoadFlight(NorthwardFlight(100).Bytes());
    Frames(3);
    Press(" >");
    Frames(30);
    EXPECT_FALSE(AnyFaultMentions("after-flight-model"));
}

}  // namespace
}  // namespace tarnwick::test
