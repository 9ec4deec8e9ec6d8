// The tool's own reading of records and its expectations, and that its
// checks fail when what the simulator received is off.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "checks.h"
#include "flight_file.h"
#include "simulator_folder.h"
#include "simulator_values.h"

namespace tarnwick::play {
namespace {

// Copies the bit pattern with memcpy and stores it lowest byte first, whatever the byte order of
// the machine: 2.5f is 0x40200000 and becomes 00 00 20 40. The record must already reach four
// bytes past the offset.
void PutFloat(std::vector<unsigned char> &record, std::size_t offset, float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    for (int i = 0; i < 4; ++i)
        record[offset + static_cast<std::size_t>(i)] = static_cast<unsigned char>(bits >> (8 * i));
}

// Same scheme over eight bytes: 1000.0 is 0x408F400000000000, so at offset 16 its last two bytes,
// 8F and 40, land at 22 and 23.
void PutDouble(std::vector<unsigned char> &record, std::size_t offset, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, 8);
    for (int i = 0; i < 8; ++i)
        record[offset + static_cast<std::size_t>(i)] = static_cast<unsigned char>(bits >> (8 * i));
}

// A record with distinct values at the documented offsets, read back by the tool's reader.
TEST(RecordReader, ReadsEachFieldAtItsOffset) {
    // Zero-filled, so a field that is not set below reads back as 0; the check on engine 1 relies
    // on this.
    std::vector<unsigned char> record(kRecordSize, 0);
    PutDouble(record, 0, 47.5);
    PutDouble(record, 8, -122.25);
    PutDouble(record, 16, 1000.0);
    PutFloat(record, 40, 2.5f);
    PutFloat(record, 44, -3.5f);
    PutFloat(record, 48, 359.0f);
    PutFloat(record, 72, 15.7f);
    PutFloat(record, 76, 0.6f);
    PutFloat(record, 280, 0.3f);
    PutFloat(record, 312, 123.0f);
    // Engine blocks start at byte 112 and are 40 bytes apart, so the one for engine 4 starts at
    // 232 and its throttle lies at 260.
    PutFloat(record, 112 + 3 * 40 + 0, 88.0f);    // N1 of engine 4
    PutFloat(record, 112 + 3 * 40 + 28, -0.25f);  // throttle of engine 4
    const RecordedValues values = ReadRecord(record.data());
    // Exact comparison is right here, since the reader should return the same bits that were put
    // in.
    EXPECT_EQ(values.latitude, 47.5);
    EXPECT_EQ(values.longitude, -122.25);
    EXPECT_EQ(values.altitudeFeet, 1000.0);
    EXPECT_EQ(values.pitch, 2.5f);
    EXPECT_EQ(values.roll, -3.5f);
    EXPECT_EQ(values.heading, 359.0f);
    EXPECT_EQ(values.flaps, 15.7f);
    EXPECT_EQ(values.landingGear, 0.6f);
    EXPECT_EQ(values.flapRatio, 0.3f);
    EXPECT_EQ(values.indicatedAirspeed, 123.0f);
    EXPECT_EQ(values.n1[3], 88.0f);
    EXPECT_EQ(values.throttle[3], -0.25f);
    // Engine 1 stays at zero, which shows that the value for engine 4 was not read from the wrong
    // block.
    EXPECT_EQ(values.n1[0], 0.0f);

    const SimulatorValues expected = ExpectedValues(values, ThrottleLimits{0.9f, 1.0f});
    // The product of feet and 0.3048 is rounded, so this allows a few steps of difference.
    EXPECT_DOUBLE_EQ(expected[kElevationIndex], 304.8);
    EXPECT_EQ(expected[7], 0);                             // gear handle: 0.6 truncated
    // The float is widened for the comparison; the double literal 0.6 is a different number and
    // would not match.
    EXPECT_EQ(expected[8], static_cast<double>(0.6f));     // gear deployment
    EXPECT_EQ(expected[14], static_cast<double>(0.375f));  // flap detent 15
    EXPECT_EQ(expected[15], static_cast<double>(0.3f));    // flap ratio as recorded
    EXPECT_EQ(expected[19], 1.0);                          // reverse -0.25 with REV 1.0
}

TEST(Conversions, FollowTheDocumentedRules) {
    // 4.9 truncates to 4, which is no detent, so it is not rounded up to detent 5.
    EXPECT_EQ(FlapDetentRatio(4.9f), 1.0f);
    EXPECT_EQ(FlapDetentRatio(5.0f), 0.125f);
    // Truncation toward zero makes -0.5 detent 0, while -1.0 stays -1 and falls to the default.
    EXPECT_EQ(FlapDetentRatio(-0.5f), 0.0f);
    EXPECT_EQ(FlapDetentRatio(-1.0f), 1.0f);
    EXPECT_EQ(FlapDetentRatio(40.0f), 1.0f);
    EXPECT_EQ(ScaledThrottle(0.5f, {0.9f, 1.0f}), 0.5f * 0.9f);
    // Zero is not below zero, so it takes the forward branch.
    EXPECT_EQ(ScaledThrottle(0.0f, {0.9f, 1.0f}), 0.0f);
    EXPECT_EQ(TruncateToInt(std::nan("")), 0);
    EXPECT_EQ(TruncateToInt(-1.9), -1);
    EXPECT_EQ(TruncateToInt(1e12), INT32_MAX);
}

// The checker must catch a value that is one data point late, or one
// representable step off, and name what was wrong.
TEST(Checker, ReportsAValueOffByOneStep) {
    RecordedValues now, before;
    now.latitude = 47.50001;
    before.latitude = 47.50000;
    now.pitch = 2.0f;
    // Both limits default to 1.0, so forward throttles pass through unchanged.
    const ThrottleLimits limits;
    const SimulatorValues expected = ExpectedValues(now, limits);

    Checker late;
    SimulatorValues received = expected;
    // Only the latitude slot gets the earlier record's value, so exactly one comparison should
    // fail.
    received[kLatitudeIndex] = ExpectedValues(before, limits)[kLatitudeIndex];
    late.CheckTick(7, 42, expected, received);
    // Fatal, because the lines below index the list of failures and it must not be empty.
    ASSERT_EQ(late.Failed(), 1u);
    EXPECT_EQ(late.Made(), kCheckedCount);
    EXPECT_EQ(late.FirstFailures()[0].what, "sim/flightmodel/position/latitude");
    EXPECT_EQ(late.FirstFailures()[0].tick, 7u);
    EXPECT_EQ(late.FirstFailures()[0].dataPoint, 42);
    EXPECT_EQ(late.FirstFailures()[0].received, 47.5);

    Checker nudged;
    received = expected;
    // With float arguments nextafter moves by one float step, from 2.0 to about 2.0000002, and not
    // by the far smaller double step.
    received[3] = std::nextafter(2.0f, 3.0f);  // theta, one float step up
    // N1 values start at index 20, after 16 other values and four throttles. Engine 3 is element
    // 2, which the reported name shows as [2].
    received[20 + 2] = 1.0;                    // N1 of engine 3
    nudged.CheckTick(1, 1, expected, received);
    ASSERT_EQ(nudged.Failed(), 2u);
    EXPECT_EQ(nudged.FirstFailures()[0].what, "sim/flightmodel/position/theta");
    EXPECT_EQ(nudged.FirstFailures()[1].what, "sim/flightmodel/engine/ENGN_N1_[2]");

    Checker exact;
    // The counterpart to the two cases above: identical values must raise no failure.
    exact.CheckTick(1, 1, expected, expected);
    EXPECT_EQ(exact.Failed(), 0u);
}

// The cases expect another last extension to be replaced by .frd, a missing one to be added, FRD
// in capitals to stay, and a tab to become an underscore. Only the last extension counts, so
// a.frd.bak becomes a.frd.frd.
TEST(ListedName, GivesEveryFileANameTheDialogLists) {
    const struct {
        const char *given, *listed;
    } cases[] = {
        {"flight.frd", "flight.frd"},      {"myflight.dat", "myflight.frd"},
        {"UPPER.FRD", "UPPER.FRD"},        {"KSEA 2024.07.01.frd", "KSEA 2024.07.01.frd"},
        {"tab\tname.frd", "tab_name.frd"}, {"noextension", "noextension.frd"},
        {"a.frd.bak", "a.frd.frd"},
    };
    for (const auto &c : cases) EXPECT_EQ(ListedName(c.given), c.listed) << c.given;
}

}  // namespace
}  // namespace tarnwick::play
