// The ground of the X-Plane profiles: the terrain the driver sets (flat, a
// slope, a step between two runways), the terrain probe API answering it,
// y_agl derived from it, and the watch on the wheels against it. The test
// acts as the plug-in.
#include <XPLMDataAccess.h>
#include <XPLMGraphics.h>
#include <XPLMScenery.h>
#include <gtest/gtest.h>

#include <string>

#include "simhost/driver.h"

namespace {

// Turns a number of frames into seconds at the host's frame rate, so the tests can count in
// frames.
void Frames(int count) { simhost::AdvanceTime(count / static_cast<double>(simhost::FramesPerSecond())); }

XPLMDataRef Find(const char *name) { return XPLMFindDataRef(name); }

// Holds the aircraft's path and puts its reference point at this elevation.
void HoldAt(double latitude, double longitude, double metres) {
    int on = 1;
    // The override is an array of ints, so this writes one element at index 0. It stays on after
    // the call, and a later HoldAt simply moves the aircraft.
    XPLMSetDatavi(Find("sim/operation/override/override_planepath"), &on, 0, 1);
    double x = 0, y = 0, z = 0;
    // The position datarefs take local coordinates, so latitude, longitude and elevation are
    // converted first; the elevation cannot be written to local_y as it is.
    XPLMWorldToLocal(latitude, longitude, metres, &x, &y, &z);
    XPLMSetDatad(Find("sim/flightmodel/position/local_x"), x);
    XPLMSetDatad(Find("sim/flightmodel/position/local_y"), y);
    XPLMSetDatad(Find("sim/flightmodel/position/local_z"), z);
}

class Ground : public ::testing::Test {
protected:
    void SetUp() override {
        simhost::ResetHost(simhost::Profile::XPlane12);
        // Puts the local origin at 47 north, 8 east, where the tests place their terrain and
        // aircraft, so local coordinates stay small.
        simhost::SetDatarefNumber("sim/flightmodel/position/lat_ref", 47.0);
        simhost::SetDatarefNumber("sim/flightmodel/position/lon_ref", 8.0);
    }
};

TEST_F(Ground, TheTerrainIsFlatSlopingOrAStepAndTheProbeAndYAglAnswerIt) {
    simhost::Terrain terrain;
    terrain.Metres = 400.0;
    terrain.Latitude = 47.0;
    terrain.Longitude = 8.0;
    terrain.BearingDegrees = 0.0;  // rising north
    terrain.Slope = 0.01;
    terrain.StepAtMetres = 2000.0;
    terrain.StepMetres = 30.0;
    simhost::SetTerrain(terrain);
    // Metres north turned into degrees of latitude on a sphere of radius 6378137 m: 1000 m is
    // about 0.00898 degrees.
    const double north1km = 47.0 + 1000.0 / 6378137.0 * 180.0 / 3.14159265358979323846;
    const double north3km = 47.0 + 3000.0 / 6378137.0 * 180.0 / 3.14159265358979323846;
    // The expected ground follows from the terrain above: 400 m at the origin, 400 + 1000 * 0.01 =
    // 410 m at 1 km, and 400 + 3000 * 0.01 + 30 = 460 m at 3 km, which lies past the step at 2000
    // m.
    const struct { double latitude, ground; } points[] = {{47.0, 400.0}, {north1km, 410.0}, {north3km, 460.0}};
    XPLMProbeRef probe = XPLMCreateProbe(xplm_ProbeY);
    ASSERT_NE(probe, nullptr);
    for (const auto &point : points) {
        EXPECT_NEAR(simhost::TerrainElevationAt(point.latitude, 8.0), point.ground, 1e-6);
        double x = 0, y = 0, z = 0;
        XPLMWorldToLocal(point.latitude, 8.0, 2000.0, &x, &y, &z);
        XPLMProbeInfo_t info{};
        // Must be filled in before the call, as the probe refuses a structure whose size does not
        // match.
        info.structSize = sizeof info;
        ASSERT_EQ(
            XPLMProbeTerrainXYZ(probe, static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), &info),
            xplm_ProbeHitTerrain);
        // The tolerance is wider than for TerrainElevationAt because the probe takes its point in
        // floats.
        EXPECT_NEAR(info.locationY, point.ground, 0.01) << "the highest surface under the point";
        EXPECT_GT(info.normalY, 0.99f);
        // Holding the aircraft 50 m above the ground of each point makes y_agl 50 all three times,
        // although the elevation differs. The frame that follows lets the host derive the value.
        HoldAt(point.latitude, 8.0, point.ground + 50.0);
        Frames(1);
        EXPECT_NEAR(simhost::GetDatarefNumber("sim/flightmodel/position/y_agl"), 50.0, 1e-3);
    }
    XPLMDestroyProbe(probe);
    EXPECT_TRUE(simhost::Faults().empty());
    const simhost::ProbeUse use = simhost::ProbeStatistics();
    EXPECT_EQ(use.Created, 1);
    EXPECT_EQ(use.Destroyed, 1);
    // One probe call for each of the three points, all through the same probe.
    EXPECT_EQ(use.Calls, 3u);
}

TEST_F(Ground, AProbeWithAWrongStructSizeOrAStaleHandleIsRefused) {
    XPLMProbeRef probe = XPLMCreateProbe(xplm_ProbeY);
    XPLMProbeInfo_t info{};
    // Any size but the real 44 bytes will do here; the fault names both numbers.
    info.structSize = 40;
    EXPECT_EQ(XPLMProbeTerrainXYZ(probe, 0, 0, 0, &info), xplm_ProbeError);
    EXPECT_NE(simhost::Faults().back().find("structSize 40, not 44"), std::string::npos);
    info.structSize = sizeof info;
    // A miss is a valid answer and differs from an error: the handle and the size are both good,
    // there is just no terrain to hit.
    simhost::SetProbesMiss(true);
    EXPECT_EQ(XPLMProbeTerrainXYZ(probe, 0, 0, 0, &info), xplm_ProbeMissed);
    XPLMDestroyProbe(probe);
    // The size is right by now, so the error can come only from the destroyed handle.
    EXPECT_EQ(XPLMProbeTerrainXYZ(probe, 0, 0, 0, &info), xplm_ProbeError);
    EXPECT_NE(simhost::Faults().back().find("unknown probe"), std::string::npos);
}

TEST_F(Ground, TheAircraftStartsAtRestAndTheWheelsAreWatchedWhileTheFlightPathIsHeld) {
    Frames(1);
    EXPECT_FLOAT_EQ(static_cast<float>(simhost::GetDatarefNumber("sim/flightmodel/position/y_agl")),
                    static_cast<float>(simhost::kStandingHeightMetres));
    EXPECT_EQ(simhost::GetDatarefNumber("sim/flightmodel/failures/onground_any"), 1.0);
    // The tyre position is measured from the reference point with the strut unloaded, so it lies
    // lower than the standing height by the full strut travel.
    EXPECT_FLOAT_EQ(simhost::GetDatarefFloats("sim/flightmodel/parts/tire_y_no_deflection")[0],
                    static_cast<float>(-(simhost::kStandingHeightMetres + simhost::kStrutTravelMetres)));
    // Raises the ground to 100 m while the flight path is not held, which must not count as a
    // fault of the plug-in.
    simhost::SetTerrainElevation(100.0);
    Frames(2);
    EXPECT_TRUE(simhost::Faults().empty()) << "not held: the simulator's own business";
    // Half a metre lower than the aircraft would stand on ground at 100 m, so the wheels are 0.50
    // m under it. Two frames like this give one fault, not two.
    HoldAt(47.0, 8.0, 100.0 + simhost::kStandingHeightMetres - 0.5);
    Frames(2);
    ASSERT_EQ(simhost::Faults().size(), 1u);
    EXPECT_EQ(simhost::Faults()[0].rfind("below the ground: the wheels 0.50 m under the terrain", 0), 0u)
        << simhost::Faults()[0];
    // Floating while the recording rolls counts from the third frame on.
    HoldAt(47.0, 8.0, 100.0 + simhost::kStandingHeightMetres + 0.5);
    simhost::SetRecordRolls(true);
    // Two floating frames are still tolerated; the next one brings the second fault.
    Frames(2);
    EXPECT_EQ(simhost::Faults().size(), 1u);
    Frames(1);
    ASSERT_EQ(simhost::Faults().size(), 2u);
    EXPECT_EQ(simhost::Faults()[1].rfind("floating on the ground: the wheels 0.50 m above the terrain", 0), 0u);
    const simhost::GroundContact contact = simhost::GroundContactSoFar();
    // Both frames under the ground count, but of the three floating ones only the third does. The
    // lowest wheel height is negative because it is measured upwards from the terrain.
    EXPECT_EQ(contact.FramesBelow, 2u);
    EXPECT_EQ(contact.FramesFloating, 1u);
    EXPECT_NEAR(contact.LowestWheelsMetres, -0.5, 1e-6);
}

}  // namespace
