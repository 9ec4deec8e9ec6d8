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
        EXPECT_FLOAT_EQ(written.Itt, k);              // / 750
        EXPECT_FLOAT_EQ(written.Thrust, 400.0f * k);  // x 4
        EXPECT_FLOAT_EQ(written.FuelFlow, k);         // / 12000
        EXPECT_FLOAT_EQ(written.Egt, k);              // / 600
        EXPECT_FLOAT_EQ(written.OilTemp, k);          // / 150
        EXPECT_FLOAT_EQ(written.OilPress, k);         // / 300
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

// Smooth playback between records: the curve, the angles, the ground and the velocity.
namespace tarnwick {
namespace {

// A record at a point of a path: latitude and longitude in degrees, altitude in feet.
DataPointValues At(double latitude, double longitude, double altitudeFeet, float heading, double heightFeet = 5000.0) {
    DataPointValues r{};
    r.Latitude = latitude;
    r.Longitude = longitude;
    r.Altitude = altitudeFeet;
    r.AltitudeAgl = heightFeet;
    r.Heading = heading;
    r.Pitch = 1.0f;
    r.Roll = 10.0f;
    return r;
}

SimulatorFrame Placed(const DataPointValues *before, const DataPointValues &from, const DataPointValues &to,
                      const DataPointValues *after, double fraction) {
    SimulatorFrame frame = MakeFrame(from, kLimits, kSeaLevel);
    PlaceBetweenRecords(frame, {before, &from, &to, after}, fraction);
    return frame;
}

TEST(SmoothFrameTest, PositionFollowsTheCurveThroughTheRecordsAndStartsAtTheRecord) {
    // Altitude a parabola over four records: the curve through them is that parabola.
    const DataPointValues r0 = At(47.0, 8.0, 1000.0, 0.0f), r1 = At(47.0001, 8.0, 1010.0, 0.0f),
                          r2 = At(47.0002, 8.0, 1040.0, 0.0f), r3 = At(47.0003, 8.0, 1090.0, 0.0f);
    for (double u : {0.0, 0.25, 0.5, 0.9}) {
        const SimulatorFrame frame = Placed(&r0, r1, r2, &r3, u);
        const double t = 1.0 + u;
        EXPECT_NEAR(frame.Position.ElevationMetres, (1000.0 + 10.0 * t * t) * 0.3048, 1e-9) << u;
        EXPECT_NEAR(frame.Position.Latitude, 47.0 + 0.0001 * t, 1e-12) << u;
    }
    const SimulatorFrame atRecord = Placed(&r0, r1, r2, &r3, 0.0);
    EXPECT_EQ(atRecord.Position.Latitude, r1.Latitude);
    EXPECT_EQ(atRecord.Position.ElevationMetres, r1.Altitude * 0.3048);
}

TEST(SmoothFrameTest, AnglesGoTheShortWayAcrossNorthAndOtherValuesStepAtTheRecord) {
    DataPointValues from = At(47.0, 179.99995, 1000.0, 359.0f), to = At(47.0, -179.99995, 1000.0, 1.0f);
    from.IndicatedAirspeed = 100.0f;
    to.IndicatedAirspeed = 200.0f;
    const SimulatorFrame frame = Placed(nullptr, from, to, nullptr, 0.75);
    EXPECT_NEAR(frame.Attitude.Heading, 0.5f, 1e-4f);
    // Across the date line the aircraft does not fly round the earth.
    EXPECT_NEAR(std::fabs(frame.Position.Longitude), 179.999975, 1e-9);
    EXPECT_EQ(frame.Shown.IndicatedAirspeed, 100.0f);
}

TEST(SmoothFrameTest, NearTheGroundTheAltitudeKeepsBetweenTheRecordsAndMovesEveryFrame) {
    // A bump before a level touchdown: Catmull-Rom alone dips below the runway.
    const DataPointValues r0 = At(47.0, 8.0, 520.0, 0.0f, 20.0), r1 = At(47.0001, 8.0, 500.0, 0.0f, 0.0),
                          r2 = At(47.0002, 8.0, 500.5, 0.0f, 0.0), r3 = At(47.0003, 8.0, 500.5, 0.0f, 0.0);
    double last = -1.0;
    for (int i = 0; i <= 20; ++i) {
        const SimulatorFrame frame = Placed(&r0, r1, r2, &r3, i / 20.0);
        EXPECT_GE(frame.Position.ElevationMetres, 500.0 * 0.3048 - 1e-9) << i;
        EXPECT_LE(frame.Position.ElevationMetres, 500.5 * 0.3048 + 1e-9) << i;
        EXPECT_GT(frame.Position.ElevationMetres, last) << "frame " << i << " stood still";
        last = frame.Position.ElevationMetres;
    }
    // High up the same records are free to overshoot.
    const DataPointValues h0 = At(47.0, 8.0, 520.0, 0.0f), h1 = At(47.0001, 8.0, 500.0, 0.0f),
                          h2 = At(47.0002, 8.0, 500.5, 0.0f), h3 = At(47.0003, 8.0, 500.5, 0.0f);
    EXPECT_LT(Placed(&h0, h1, h2, &h3, 0.2).Position.ElevationMetres, 500.0 * 0.3048);
}

TEST(SmoothFrameTest, TheVelocityIsTheCurvesAtTheRecordsPace) {
    // North at 2.5 m a record (62.5 m/s), climbing 0.3048 m a record (7.62 m/s).
    const double degreesPerRecord = 2.5 / (6371000.0 * 3.14159265358979323846 / 180.0);
    DataPointValues r[4];
    for (int i = 0; i < 4; ++i) r[i] = At(47.0 + degreesPerRecord * i, 8.0, 1000.0 + i, 0.0f);
    const SimulatorFrame frame = Placed(&r[0], r[1], r[2], &r[3], 0.4);
    EXPECT_NEAR(frame.Velocity.South, -62.5f, 1e-3f);
    EXPECT_NEAR(frame.Velocity.East, 0.0f, 1e-3f);
    EXPECT_NEAR(frame.Velocity.Up, 7.62f, 1e-4f);
}

// A steady turn at a bank of 30 degrees and a pitch of 5: heading 3 degrees
// a second (0.12 a record). The body rates are the turn's, by the Euler
// kinematic relation, not the Euler rates themselves.
TEST(SmoothFrameTest, TheBodyRatesAreTheTurnsAboutTheAircraftsAxes) {
    DataPointValues r[4];
    for (int i = 0; i < 4; ++i) {
        r[i] = At(47.0, 8.0, 1000.0, 90.0f + 0.12f * static_cast<float>(i));
        r[i].Roll = 30.0f;
        r[i].Pitch = 5.0f;
    }
    const SimulatorFrame frame = Placed(&r[0], r[1], r[2], &r[3], 0.5);
    const double turn = 3.0, pi = 3.14159265358979323846;
    const double theta = 5.0 * pi / 180.0, phi = 30.0 * pi / 180.0;
    EXPECT_NEAR(frame.Rates.Roll, -turn * std::sin(theta), 1e-3);
    EXPECT_NEAR(frame.Rates.Pitch, turn * std::cos(theta) * std::sin(phi), 1e-3);
    EXPECT_NEAR(frame.Rates.Yaw, turn * std::cos(theta) * std::cos(phi), 1e-3);
    // A roll alone is a roll rate; backwards across north the short way.
    DataPointValues rolling[2] = {At(47.0, 8.0, 1000.0, 359.9f), At(47.0, 8.0, 1000.0, 0.1f)};
    rolling[0].Roll = 0.0f;
    rolling[1].Roll = 1.0f;
    rolling[0].Pitch = rolling[1].Pitch = 0.0f;
    const SimulatorFrame rolled = Placed(nullptr, rolling[0], rolling[1], nullptr, 0.0);
    EXPECT_NEAR(rolled.Rates.Roll, 25.0f, 1e-3f);
    EXPECT_NEAR(rolled.Rates.Yaw, 5.0f, 1e-2f) << "0.2 degrees a record across north";
    EXPECT_EQ(MakeFrame(r[1], kLimits, kSeaLevel).Rates.Yaw, 0.0f) << "a frame of one record does not turn";
}

TEST(SmoothFrameTest, TheQuaternionIsTheAttitudesInTheLocalFrame) {
    const AttitudeQuaternion east = QuaternionOf(0.0f, 0.0f, 90.0);
    EXPECT_NEAR(east.W, std::sqrt(0.5), 1e-6);
    EXPECT_NEAR(east.X, 0.0, 1e-6);
    EXPECT_NEAR(east.Y, 0.0, 1e-6);
    EXPECT_NEAR(east.Z, std::sqrt(0.5), 1e-6);
    const AttitudeQuaternion banked = QuaternionOf(10.0f, 30.0f, 200.0);
    EXPECT_NEAR(banked.W * banked.W + banked.X * banked.X + banked.Y * banked.Y + banked.Z * banked.Z, 1.0, 1e-6);
    // Bank alone turns about the aircraft's x axis, pitch alone about y.
    const AttitudeQuaternion bank = QuaternionOf(0.0f, 30.0f, 0.0), pitch = QuaternionOf(20.0f, 0.0f, 0.0);
    EXPECT_NEAR(bank.X, std::sin(15.0 * 3.14159265358979323846 / 180.0), 1e-6);
    EXPECT_NEAR(pitch.Y, std::sin(10.0 * 3.14159265358979323846 / 180.0), 1e-6);
}

// At the last record there is no next one: the curve ends there and does
// not bend on beyond it, whatever the playback time.
TEST(SmoothFrameTest, AtTheFilesLastRecordTheFrameIsThatRecords) {
    const DataPointValues r0 = At(47.0, 8.0, 1000.0, 0.0f), r1 = At(47.0001, 8.0, 1010.0, 10.0f);
    for (double u : {0.0, 0.3, 0.9}) {
        const SimulatorFrame frame = Placed(&r0, r1, r1, nullptr, u);
        EXPECT_EQ(frame.Position.Latitude, r1.Latitude) << u;
        EXPECT_EQ(frame.Position.ElevationMetres, r1.Altitude * 0.3048) << u;
        EXPECT_EQ(frame.Attitude.Heading, 10.0f) << u;
    }
}

}  // namespace
}  // namespace tarnwick
