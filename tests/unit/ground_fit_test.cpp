// Fitting the played altitude to the simulator's ground, and what a
// recording says of its own ground.
#include "playback/ground_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "base/conversions.h"

namespace tarnwick::test {
namespace {

constexpr double kGravity = 9.80665;

TEST(GroundBlending, TheWeightGoesFromOneOnTheGroundToNoneAtTheBlendHeightWithoutAKink) {
    const struct {
        double height, weight;
    } cases[] = {{-2.0, 1.0}, {0.0, 1.0}, {GroundBlendMetres / 2, 0.5}, {GroundBlendMetres, 0.0}, {500.0, 0.0}};
    for (const auto &c : cases) EXPECT_NEAR(GroundBlend(c.height).Weight, c.weight, 1e-12) << c.height;
    // No slope at either edge, and the slope is the weight's derivative between them.
    EXPECT_NEAR(GroundBlend(1e-6).Slope, 0.0, 1e-9);
    EXPECT_NEAR(GroundBlend(GroundBlendMetres - 1e-6).Slope, 0.0, 1e-9);
    for (double h = 1.0; h < GroundBlendMetres; h += 7.3) {
        const double numeric = (GroundBlend(h + 1e-5).Weight - GroundBlend(h - 1e-5).Weight) / 2e-5;
        EXPECT_NEAR(GroundBlend(h).Slope, numeric, 1e-7) << h;
    }
}

// A descent at 5 m/s onto a recorded runway at 100 m, in a simulator whose
// runway lies `offset` metres higher; the wheels 1.1 m below the reference point.
GroundFitInput DescentAt(double seconds, double offset) {
    constexpr double kRunway = 100.0, kRate = -5.0, kWheels = 1.1;
    const double height = std::fmax(0.0, 120.0 + kRate * seconds);
    const double rate = height > 0.0 ? kRate : 0.0;
    return {kRunway + height, rate, height, rate, height, rate, kRunway + offset, 0.0, kWheels};
}

TEST(GroundFitting, OnTheGroundTheWheelsAreOnTheSimulatorsRunwayAndAboveTheBlendItIsAsRecorded) {
    for (double offset : {15.0, -15.0}) {
        const GroundFitResult rolling = FitToGround(DescentAt(30.0, offset));
        EXPECT_DOUBLE_EQ(rolling.Metres, 100.0 + offset + 1.1) << offset;
        EXPECT_DOUBLE_EQ(rolling.Climb, 0.0);
        GroundFitInput high = DescentAt(0.0, offset);
        high.RecordedMetres = 200.0;
        high.HeightMetres = high.BlendHeightMetres = 100.0;
        const GroundFitResult above = FitToGround(high);
        EXPECT_EQ(above.Metres, high.RecordedMetres) << "exactly as recorded";
        EXPECT_EQ(above.Climb, high.RecordedClimb);
    }
}

TEST(GroundFitting, TheClimbIsTheSlopeOfThePlayedAltitudeAndTheEdgesAddNoJerk) {
    constexpr double kStep = 1e-3;
    for (double offset : {15.0, -15.0}) {
        double largestEdgeG = 0;
        for (double t = 0.01; t < 23.9; t += 0.05) {
            const double before = FitToGround(DescentAt(t - kStep, offset)).Metres;
            const double after = FitToGround(DescentAt(t + kStep, offset)).Metres;
            const GroundFitResult now = FitToGround(DescentAt(t, offset));
            EXPECT_NEAR(now.Climb, (after - before) / (2 * kStep), 1e-5) << offset << " at " << t;
            // The added altitude's acceleration within two seconds of either edge.
            const double height = DescentAt(t, offset).HeightMetres;
            if (height > GroundBlendMetres - 10.0 || height < 10.0) {
                const auto addedAt = [&](double at) {
                    return FitToGround(DescentAt(at, offset)).Metres - DescentAt(at, offset).RecordedMetres;
                };
                const double acceleration = (addedAt(t + 0.01) - 2 * addedAt(t) + addedAt(t - 0.01)) / 1e-4;
                largestEdgeG = std::fmax(largestEdgeG, std::fabs(acceleration) / kGravity);
            }
        }
        EXPECT_LT(largestEdgeG, 0.05) << offset;
    }
}

TEST(GroundFitting, TheWheelsNeverGoUnderTheSimulatorsGround) {
    // High above its recorded ground, but the simulator's ground rises under it.
    GroundFitInput input = DescentAt(0.0, 0.0);
    input.RecordedMetres = 200.0;
    input.HeightMetres = input.BlendHeightMetres = 100.0;
    input.SimulatorGroundMetres = 230.0;
    input.SimulatorGroundRate = 2.0;
    const GroundFitResult fit = FitToGround(input);
    EXPECT_DOUBLE_EQ(fit.Metres, 231.1);
    EXPECT_GE(fit.Climb, 2.0);
    // A height the recording does not know: only the floor holds.
    input.HeightMetres = input.BlendHeightMetres = std::nan("");
    EXPECT_DOUBLE_EQ(FitToGround(input).Metres, 231.1);
}

// A track without heights: 20 s standing, a run-up, a climb away, a cruise,
// then descending onto a second, higher field and 20 s there.
std::vector<unsigned char> TrackWithoutHeights() {
    constexpr int kCount = 25 * 200;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(kCount) * DataPointSize, 0);
    double latitude = 47.0;
    for (int i = 0; i < kCount; ++i) {
        const double t = i / 25.0;
        double speed = 0.0, metres = 100.0;
        if (t >= 20.0 && t < 30.0) speed = 3.0 * (t - 20.0);
        if (t >= 30.0 && t < 180.0) {
            speed = 40.0;
            metres = 100.0 + std::fmin(300.0, 4.0 * (t - 30.0)) - std::fmax(0.0, 5.0 * (t - 100.0));
        }
        if (t >= 30.0 && t < 180.0) metres = std::fmax(metres, 140.0 * (t > 120.0));
        if (t >= 180.0) metres = 140.0;
        latitude += speed / 25.0 / 111195.0;
        const double feet = metres / MetresPerFoot;
        std::memcpy(&bytes[static_cast<std::size_t>(i) * DataPointSize + 0], &latitude, sizeof latitude);
        std::memcpy(&bytes[static_cast<std::size_t>(i) * DataPointSize + 16], &feet, sizeof feet);
    }
    return bytes;
}

TEST(RecordedGroundFinding, ATrackWithoutHeightsFindsItsLowSlowStretchesOnTheGround) {
    const std::vector<unsigned char> bytes = TrackWithoutHeights();
    const int count = static_cast<int>(bytes.size() / DataPointSize);
    const RecordedGround ground = FindRecordedGround(bytes.data(), count);
    EXPECT_FALSE(ground.HoldsHeights);
    ASSERT_EQ(ground.Stretches.size(), 2u);
    EXPECT_NEAR(ground.Stretches[0].GroundMetres, 100.0, 1e-6);
    EXPECT_NEAR(ground.Stretches[1].GroundMetres, 140.0, 1e-6);
    EXPECT_EQ(ground.HeightMetres[25 * 10], 0.0f) << "standing";
    // Above where the first stretch ends (it keeps the first 3 m of the climb-out).
    EXPECT_NEAR(ground.HeightMetres[25 * 90], 240.0, 3.0) << "the climb, above the first field";
    EXPECT_NEAR(ground.HeightMetres[25 * 170], 0.0, 0.5) << "on the second field";
    // With heights held, they are the file's.
    std::vector<unsigned char> held = bytes;
    const double agl = 12.5;
    std::memcpy(&held[32], &agl, sizeof agl);
    const RecordedGround holding = FindRecordedGround(held.data(), count);
    EXPECT_TRUE(holding.HoldsHeights);
    EXPECT_FLOAT_EQ(holding.HeightMetres[0], 12.5f * static_cast<float>(MetresPerFoot));
}

}  // namespace
}  // namespace tarnwick::test
