// The aircraft meets the simulator's ground (X-Plane 12 as published): near
// the ground the played altitude is fitted to the simulator's runway, which
// may lie above or below the recorded one, with the wheels on it while the
// recording rolls and never under it; away from the ground the altitude is
// the recorded one; the terrain is probed with one probe object.
#include <cmath>
#include <string>

#include "support/host_queries.h"
#include "support/transport_helpers.h"

namespace tarnwick::test {
namespace {

const char kElevation[] = "sim/flightmodel/position/elevation";
const char kLocalY[] = "sim/flightmodel/position/local_y";
constexpr double kMetresPerFoot = 0.3048;
constexpr double kStartLatitude = 47.0, kLongitude = 8.0;
// North at 30 m/s.
constexpr double kLatitudePerRecord = 30.0 / 25.0 / 111195.0;

// A landing onto a runway recorded at 0 ft: down from 400 ft at 600 ft/min,
// then 20 s rolling; its heights above the ground recorded (AltitudeAgl).
constexpr int kApproachRecords = 1000, kRollRecords = 500;
double LandingFeet(int record) { return record < kApproachRecords ? 400.0 - 0.4 * record : 0.0; }

RecordBuilder Flight(int count, double (*feet)(int)) {
    RecordBuilder records(count);
    for (int i = 0; i < count; ++i) {
        records.Double(i, 0, kStartLatitude + kLatitudePerRecord * i);
        records.Double(i, 8, kLongitude);
        records.Double(i, 16, feet(i));
        records.Double(i, 32, feet(i));  // the runway at 0 ft
    }
    return records;
}

class GroundContactTest : public TransportTest {
protected:
    simhost::Profile HostProfile() const override { return simhost::Profile::XPlane12; }

    void Frames(int count) { simhost::AdvanceTime(count / static_cast<double>(FramesPerSecond())); }
    // The simulator's runway at this height, the aircraft standing on it at
    // the flight's start, and Run again: the plug-in measures the aircraft there.
    void StandOnRunway(double metres) {
        simhost::SetTerrainElevation(metres);
        simhost::PlaceAircraftOnGround(kStartLatitude, kLongitude);
        Frames(1);
        PickMenu("Run");
    }
};

class RunwayHeightTest : public GroundContactTest, public ::testing::WithParamInterface<double> {};

TEST_P(RunwayHeightTest, ALandingRollsWithTheWheelsOnTheSimulatorsRunway) {
    const double runway = GetParam();
    StandOnRunway(runway);
    simhost::RecordCalls(true);
    LoadFlight(Flight(kApproachRecords + kRollRecords, LandingFeet).Bytes());
    Press(" >");
    const double standing = runway + simhost::kStandingHeightMetres;
    double lowest = 1e9, farthestRolling = 0;
    int rollingFrames = 0;
    for (int frame = 0; frame < 60 * 59; ++frame) {
        Frames(1);
        const double elevation = simhost::GetDatarefNumber(kElevation);
        lowest = std::fmin(lowest, elevation - standing);
        // Two seconds after the touchdown record (40 s): rolling.
        if (simhost::Now() > 43.0 && simhost::Now() < 58.0) {
            farthestRolling = std::fmax(farthestRolling, std::fabs(elevation - standing));
            ++rollingFrames;
        }
    }
    EXPECT_GT(rollingFrames, 600);
    EXPECT_LE(farthestRolling, 0.3) << "the reference point stands on the simulator's runway";
    EXPECT_GE(lowest, -1e-6) << "the wheels never go under the runway";
    EXPECT_TRUE(simhost::Faults().empty()) << simhost::Faults().front();
    const simhost::ProbeUse probes = simhost::ProbeStatistics();
    EXPECT_EQ(probes.Created, 1) << "one probe object, reused";
    EXPECT_GT(probes.Calls, 1000u);
    EXPECT_LE(probes.MostInOneFrame, 2);
    EXPECT_NE(simhost::DebugLog().find("stands 1.05 m above its wheels (its height above the ground"),
              std::string::npos)
        << simhost::DebugLog();
}

INSTANTIATE_TEST_SUITE_P(Runways, RunwayHeightTest, ::testing::Values(15.0, -15.0));

double CruiseFeet(int) { return 3000.0; }

TEST_F(GroundContactTest, ACruiseHighAboveTheGroundPlaysExactlyAsRecordedWithoutAProbe) {
    StandOnRunway(15.0);
    LoadFlight(Flight(500, CruiseFeet).Bytes());
    Press(" >");
    for (int frame = 0; frame < 600; ++frame) {
        Frames(1);
        // As recorded to the double rounding of the curve through the records.
        ASSERT_NEAR(simhost::GetDatarefNumber(kElevation), 3000.0 * kMetresPerFoot, 1e-9) << "frame " << frame;
    }
    EXPECT_EQ(simhost::ProbeStatistics().Calls, 0u) << "no probe above the blend height";
}

TEST_F(GroundContactTest, AMissedProbeKeepsTheLastGround) {
    StandOnRunway(15.0);
    LoadFlight(Flight(kApproachRecords + kRollRecords, LandingFeet).Bytes());
    GoTo("1200");
    Press(" >");
    Frames(30);
    const double rolling = simhost::GetDatarefNumber(kElevation);
    EXPECT_NEAR(rolling, 15.0 + simhost::kStandingHeightMetres, 0.01);
    simhost::SetProbesMiss(true);
    simhost::SetTerrainElevation(-20.0);  // where the scenery is not loaded, the plug-in cannot know
    Frames(60);
    EXPECT_NEAR(simhost::GetDatarefNumber(kElevation), rolling, 0.01);
}

TEST_F(GroundContactTest, InTheAirAtRunTheWheelsHeightIsTheGearGeometrys) {
    simhost::SetDatarefNumber(kLocalY, 500.0);
    Frames(1);
    PickMenu("Run");
    EXPECT_NE(simhost::DebugLog().find("stands 1.10 m above its wheels (the gear geometry)"), std::string::npos)
        << simhost::DebugLog();
}

}  // namespace
}  // namespace tarnwick::test
