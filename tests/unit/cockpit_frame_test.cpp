// The cockpit's conversions and their inverses: a record read back from what
// the cockpit shows gives the record again, within the aircraft's travel.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "playback/cockpit_frame.h"

namespace tarnwick {
namespace {

// The third and fourth numbers are the aileron's travel up, 25, and down, 10. As they differ,
// mixing up the two directions gives wrong values below.
constexpr AircraftLimits kLimits = {20.0f, 15.0f, 25.0f, 10.0f, 30.0f};

FlapDetents Detents(std::initializer_list<float> angles) {
    FlapDetents detents;
    int k = 0;
    for (float angle : angles) detents.Angles[k++] = angle;
    // Count is the index of the last detent, not the number of angles: four angles give 3, so the
    // detent at index 2 has the handle at 2/3. The list must hold at least one angle.
    detents.Count = k - 1;
    return detents;
}

TEST(CockpitConversions, TheRecordedAileronComesBackFromTheYoke) {
    for (float aileron : {-25.0f, -10.0f, 0.0f, 4.0f, 10.0f}) {
        // A recorded aileron is positive downwards, the yoke's roll the other way: 4 gives d = -4
        // and roll -4 / 10 = -0.4, while -25 gives 25 / 25 = 1.
        const float d = -aileron;
        const float roll = YokeRatio(d >= 0.0f ? d / kLimits.AileronUp : d / kLimits.AileronDown);
        EXPECT_FLOAT_EQ(AileronFromYokeRoll(roll, kLimits), aileron) << aileron;
        // The other aileron moves the other way by the same part of its own travel.
        EXPECT_LE(OppositeAileron(roll, kLimits) * aileron, 0.0f) << aileron;
    }
    // Half the roll moves the opposite aileron half of its own travel: 10 / 2 down, or 25 / 2 up.
    EXPECT_FLOAT_EQ(OppositeAileron(0.5f, kLimits), 5.0f);
    EXPECT_FLOAT_EQ(OppositeAileron(-0.5f, kLimits), -12.5f);
}

TEST(CockpitConversions, TravelAndYokeKeepToTheirEndsAndLeaveNotANumber) {
    EXPECT_FLOAT_EQ(WithinTravel(-30.0f, 20.0f, 15.0f), -20.0f);
    EXPECT_FLOAT_EQ(WithinTravel(16.0f, 20.0f, 15.0f), 15.0f);
    EXPECT_FLOAT_EQ(YokeRatio(1.5f), 1.0f);
    EXPECT_FLOAT_EQ(YokeRatio(-INFINITY), -1.0f);
    // NaN equals nothing, itself included, so only isnan can show that it came through instead of
    // turning into an end of the range.
    EXPECT_TRUE(std::isnan(YokeRatio(NAN)));
    EXPECT_TRUE(std::isnan(WithinTravel(NAN, 20.0f, 15.0f)));
}

TEST(CockpitConversions, TheFlapHandleAndItsAngleAreEachOthersInverseAtTheDetents) {
    const FlapDetents detents = Detents({0.0f, 10.0f, 20.0f, 35.0f});
    // The handle goes to the nearest detent: 28 is 7 from 35 but 8 from 20. At 15, midway between
    // 10 and 20, the lower one wins, so the way back gives 10 and not 15. Angles beyond the ends
    // take the end detents.
    const struct {
        float flaps, handle, detentAngle;
    } cases[] = {
        {20.0f, 2.0f / 3.0f, 20.0f}, {15.0f, 1.0f / 3.0f, 10.0f}, {28.0f, 1.0f, 35.0f},
        {-3.0f, 0.0f, 0.0f},         {90.0f, 1.0f, 35.0f},
    };
    for (const auto &c : cases) {
        const float handle = FlapHandleRatio(c.flaps, detents);
        EXPECT_FLOAT_EQ(handle, c.handle) << c.flaps;
        EXPECT_FLOAT_EQ(FlapAngleAtHandle(handle, detents), c.detentAngle) << c.flaps;
    }
    EXPECT_TRUE(std::isnan(FlapHandleRatio(NAN, detents)));
    // More detents than the array holds: the nine it holds.
    FlapDetents many = Detents({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    // Taken at its word, this count would put the handle at 9 / 40 instead of 9 / 9.
    many.Count = 40;
    EXPECT_FLOAT_EQ(FlapHandleRatio(9.0f, many), 1.0f);
}

TEST(CockpitConversions, WithoutDetentsTheFixedTableAndItsInverse) {
    const FlapDetents none;
    EXPECT_FLOAT_EQ(FlapHandleRatio(15.0f, none), 0.375f);
    EXPECT_FLOAT_EQ(FlapAngleAtHandle(0.375f, none), 15.0f);
    // No handle ratio is expected for 30 degrees, only that the two directions agree.
    EXPECT_FLOAT_EQ(FlapAngleAtHandle(FlapHandleRatio(30.0f, none), none), 30.0f);
}

TEST(CockpitConversions, AirDataAndBack) {
    // 2.54 m/s * 60 / 0.3048 m per foot = 500 feet per minute.
    EXPECT_FLOAT_EQ(FeetPerMinute(2.54f), 500.0f);
    EXPECT_FLOAT_EQ(MetresPerSecond(FeetPerMinute(-7.25f)), -7.25f);
    // Indicated speed goes in as knots and true speed comes out in metres per second: 100 * 1852 /
    // 3600 = 51.4444.
    EXPECT_NEAR(TrueAirspeedFromIndicated(100.0f, 0.0), 51.4444, 1e-3) << "at sea level true is indicated";
    // At 10,000 ft (3048 m) the air is 73.8 % as dense: 16.4 % faster.
    EXPECT_NEAR(TrueAirspeedFromIndicated(100.0f, 3048.0) / 51.4444, 1.1640, 1e-3);
    EXPECT_NEAR(TrueAirspeedFromIndicated(100.0f, 12000.0) / 51.4444, 1.982, 5e-3) << "above the tropopause";
    EXPECT_NEAR(IndicatedFromTrueAirspeed(TrueAirspeedFromIndicated(140.0f, 2500.0), 2500.0), 140.0f, 1e-3);
}

TEST(CockpitConversions, AFrameOfARecord) {
    DataPointValues record{};
    record.Aileron = -10.0f;
    record.Elevator = 3.0f;
    record.Rudder = 6.0f;
    record.LeftSpoiler = -2.0f;
    record.Vvi = 2.54f;
    record.Engine[1].Throttle = -0.8f;
    record.Engine[2].Throttle = -0.0f;
    // An aileron of -10 is half of the 20 up, so the left one is expected at half of the 15 down,
    // 7.5.
    const AircraftLimits limits = {20.0f, 15.0f, 20.0f, 15.0f, 30.0f, 40.0f, {}};
    const ControlCommands commands = {-0.2f, 0.5f, -0.2f};
    const CockpitFrame cockpit = MakeCockpitFrame(record, commands, limits, 0.0);
    EXPECT_FLOAT_EQ(cockpit.YokeRoll, 0.5f);
    EXPECT_FLOAT_EQ(cockpit.RightAileron, -10.0f);
    EXPECT_FLOAT_EQ(cockpit.LeftAileron, 7.5f);
    EXPECT_FLOAT_EQ(cockpit.Elevator, 3.0f);
    EXPECT_FLOAT_EQ(cockpit.Rudder, 6.0f);
    EXPECT_FLOAT_EQ(cockpit.LeftSpoiler, 0.0f) << "spoilers only go up";
    // Only the engine with a throttle below zero gets mode 3. The -0.0 of engine 2 is not less
    // than zero, so it stays at 1 like the untouched engines.
    const int modes[EngineSlots] = {1, 3, 1, 1};
    for (int e = 0; e < EngineSlots; ++e) EXPECT_EQ(cockpit.PropMode[e], modes[e]) << e;
    EXPECT_FLOAT_EQ(cockpit.VerticalSpeedFpm, 500.0f);
}

}  // namespace
}  // namespace tarnwick
