// The record-to-frame conversion alone: a table of records and the frames
// they make, with values chosen so that a changed divisor, a swapped engine
// field or a command taken from the wrong limit shows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "playback/simulator_frame.h"

namespace tarnwick {
namespace {

constexpr AircraftLimits kLimits = {10.0f, 8.0f, 20.0f, 15.0f, 30.0f};
constexpr HostReadings kSeaLevel = {0.9f, 1.0f, false, 0.0};

// Every gauge of engine e distinct from every other gauge and engine.
EngineGauges Gauges(int e, float throttle) {
    const float k = static_cast<float>(e + 1);
    EngineGauges g{};
    g.N1 = 50.0f + k;
    g.N2 = 60.0f + k;
    g.Epr = 1.0f + k / 4.0f;
    g.Itt = 750.0f * k;
    g.Thrust = 100.0f * k;
    g.FuelFlow = 12000.0f * k;
    g.Egt = 600.0f * k;
    g.Throttle = throttle;
    g.OilTemp = 150.0f * k;
    g.OilPress = 300.0f * k;
    return g;
}

DataPointValues Record() {
    DataPointValues r{};
    r.Latitude = 47.25;
    r.Longitude = -122.5;
    r.Altitude = 1000.0;
    r.AltitudeAgl = 500.0;
    r.Pitch = 2.5f;
    r.Roll = -3.5f;
    r.Heading = 270.25f;
    r.Aileron = -10.0f;
    r.Elevator = 4.0f;
    r.Rudder = 6.0f;
    r.Flaps = 15.7f;
    const float throttles[EngineSlots] = {0.5f, -0.25f, 0.0f, 1.0f};
    for (int e = 0; e < EngineSlots; ++e) r.Engine[e] = Gauges(e, throttles[e]);
    return r;
}

TEST(SimulatorFrameTest, EngineGaugesReachTheSimulatorScaledFieldByField) {
    const SimulatorFrame frame = MakeFrame(Record(), kLimits, kSeaLevel);
    // Throttles: forward ones times FWD 0.9, a reverse one times 4 x REV 1.0.
    const float shownThrottles[EngineSlots] = {0.45f, 1.0f, 0.0f, 0.9f};
    for (int e = 0; e < EngineSlots; ++e) {
        SCOPED_TRACE("engine " + std::to_string(e + 1));
        const float k = static_cast<float>(e + 1);
        const EngineGauges &written = frame.Engines[e];
        EXPECT_FLOAT_EQ(written.N1, 50.0f + k);
        EXPECT_FLOAT_EQ(written.N2, 60.0f + k);
        EXPECT_FLOAT_EQ(written.Epr, 1.0f + k / 4.0f);
        EXPECT_FLOAT_EQ(written.Itt, k);           // / 750
        EXPECT_FLOAT_EQ(written.Thrust, 400.0f * k);  // x 4
        EXPECT_FLOAT_EQ(written.FuelFlow, k);      // / 12000
        EXPECT_FLOAT_EQ(written.Egt, k);           // / 600
        EXPECT_FLOAT_EQ(written.OilTemp, k);       // / 150
        EXPECT_FLOAT_EQ(written.OilPress, k);      // / 300
        EXPECT_FLOAT_EQ(written.Throttle, shownThrottles[e]);
        // The windows show the record as recorded, with only the throttle scaled.
        const EngineGauges &shown = frame.Shown.Engine[e];
        EXPECT_FLOAT_EQ(shown.Itt, 750.0f * k);
        EXPECT_FLOAT_EQ(shown.Thrust, 100.0f * k);
        EXPECT_FLOAT_EQ(shown.FuelFlow, 12000.0f * k);
        EXPECT_FLOAT_EQ(shown.Throttle, shownThrottles[e]);
    }
}

struct FrameCase {
    const char *Name;
    float Aileron, Elevator, Rudder, Flaps;
    HostReadings Readings;
    // Expected:
    float Roll, Pitch, Yaw, Detent;
    double AltitudeFeet;
};

TEST(SimulatorFrameTest, CommandsAltitudeAndFlapsFollowTheLimitsAndReadings) {
    const float nan = std::nanf("");
    const FrameCase cases[] = {
        // Deflections against the up limits, then against the down limits.
        {"up limits", -10.0f, -4.0f, 6.0f, 15.7f, kSeaLevel, 0.5f, 0.4f, -0.2f, 0.375f, 1000.0},
        {"down limits", 10.0f, 4.0f, -6.0f, 5.0f, kSeaLevel, -10.0f / 15.0f, -0.5f, 0.2f, 0.125f, 1000.0},
        // No deflection is the up side; a deflection that is no number the down side.
        {"centred", 0.0f, nan, 0.0f, 0.0f, kSeaLevel, 0.0f, nan, 0.0f, 0.0f, 1000.0},
        // Detents the table does not name give 1.
        {"detent 4", 0.0f, 0.0f, 0.0f, 4.9f, kSeaLevel, 0.0f, 0.0f, 0.0f, 1.0f, 1000.0},
        {"detent -1", 0.0f, 0.0f, 0.0f, -1.0f, kSeaLevel, 0.0f, 0.0f, 0.0f, 1.0f, 1000.0},
        {"detent 40", 0.0f, 0.0f, 0.0f, 40.0f, kSeaLevel, 0.0f, 0.0f, 0.0f, 1.0f, 1000.0},
        {"detent 30", 0.0f, 0.0f, 0.0f, 30.0f, kSeaLevel, 0.0f, 0.0f, 0.0f, 0.75f, 1000.0},
        // Simulators that take altitudes above the ground get the ground added.
        {"above ground", 0.0f, 0.0f, 0.0f, 0.0f, {0.9f, 1.0f, true, 328.0}, 0.0f, 0.0f, 0.0f, 0.0f, 1328.0},
        {"ground ignored", 0.0f, 0.0f, 0.0f, 0.0f, {0.9f, 1.0f, false, 328.0}, 0.0f, 0.0f, 0.0f, 0.0f, 1000.0},
    };
    for (const FrameCase &c : cases) {
        SCOPED_TRACE(c.Name);
        DataPointValues record = Record();
        record.Aileron = c.Aileron;
        record.Elevator = c.Elevator;
        record.Rudder = c.Rudder;
        record.Flaps = c.Flaps;
        const SimulatorFrame frame = MakeFrame(record, kLimits, c.Readings);
        EXPECT_FLOAT_EQ(frame.Commands.Roll, c.Roll);
        if (std::isnan(c.Pitch))
            EXPECT_TRUE(std::isnan(frame.Commands.Pitch));
        else
            EXPECT_FLOAT_EQ(frame.Commands.Pitch, c.Pitch);
        EXPECT_FLOAT_EQ(frame.Commands.Yaw, c.Yaw);
        EXPECT_FLOAT_EQ(frame.FlapDetentRatio, c.Detent);
        EXPECT_DOUBLE_EQ(frame.TargetAltitudeFeet, c.AltitudeFeet);
        EXPECT_DOUBLE_EQ(frame.Position.ElevationMetres, c.AltitudeFeet * 0.3048);
    }
}

TEST(SimulatorFrameTest, PositionAndAttitudeComeFromTheRecordInTheSimulatorsUnits) {
    const SimulatorFrame frame = MakeFrame(Record(), kLimits, kSeaLevel);
    EXPECT_DOUBLE_EQ(frame.Position.Latitude, 47.25);
    EXPECT_DOUBLE_EQ(frame.Position.Longitude, -122.5);
    EXPECT_DOUBLE_EQ(frame.Position.ElevationMetres, 304.8);
    EXPECT_FLOAT_EQ(frame.HeightAboveGroundMetres, 152.4f);
    EXPECT_FLOAT_EQ(frame.Attitude.Pitch, 2.5f);
    EXPECT_FLOAT_EQ(frame.Attitude.Roll, -3.5f);
    EXPECT_FLOAT_EQ(frame.Attitude.Heading, 270.25f);
}

}  // namespace
}  // namespace tarnwick
