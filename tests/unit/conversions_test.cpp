// The saturating conversions: how the control window's number fields are
// read (leading blanks, an optional sign, digits up to the first other
// character, saturating at the 32-bit limits) and the rounding and clamping
// of values that reach 32-bit integers.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

#include "base/conversions.h"

namespace {

// Blanks are skipped only before the sign: "- 5" and "+-5" give 0 because no digit follows the
// first sign directly, while "0x10" reads the 0 and stops at the x.
TEST(FieldInteger, ReadsLeadingDecimalNumber) {
    struct Case {
        const char *Text;
        int Value;
    };
    const Case cases[] = {
        {"25", 25},
        {"  \t\n\v\f\r42", 42},
        {"+3", 3},
        {"-7", -7},
        {"  -12abc", -12},
        {"1 2", 1},
        {"007", 7},
        {"0x10", 0},
        {"3.9", 3},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"+-5", 0},
        {"- 5", 0},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {"99999999999999999999999999999999999999", INT_MAX},
        {"-000000000000000000000000000000000000001", -1},
    };
    for (const Case &c : cases) EXPECT_EQ(tarnwick::ParseFieldInteger(c.Text), c.Value) << '"' << c.Text << '"';
}

TEST(FieldInteger, NullTextReadsAsZero) { EXPECT_EQ(tarnwick::ParseFieldInteger(nullptr), 0); }

// The results match adding 0.5 and then dropping the fraction toward zero: 2.49 becomes 2.99 and
// gives 2, while -1.7 becomes -1.2 and gives -1. Negative values therefore do not go to the
// nearest integer.
TEST(RoundHalfUp, HalvesRoundUpAndNegativesTowardZero) {
    const struct {
        double In, Out;
    } cases[] = {
        {0.5, 1.0},
        {0.25, 0.0},
        {7.0, 7.0},
        {-0.5, 0.0},
        {2.5, 3.0},
        {2.49, 2.0},
        {-1.7, -1.0},
        {-2.5, -2.0},
        {0.0, 0.0},
        {19.999, 20.0},
        {2147483646.5, 2147483647.0},
    };
    for (const auto &c : cases) EXPECT_EQ(tarnwick::RoundHalfUp(c.In), c.Out) << c.In;
}

TEST(RoundHalfUp, ValuesBeyondThe32BitRangeStayAtItsEnds) {
    // A double holds both 32-bit limits exactly, so exact comparison is right here.
    EXPECT_EQ(tarnwick::RoundHalfUp(1e12), 2147483647.0);
    EXPECT_EQ(tarnwick::RoundHalfUp(-1e12), -2147483648.0);
    EXPECT_EQ(tarnwick::RoundHalfUp(std::numeric_limits<double>::infinity()), 2147483647.0);
    // Not-a-number compares false with both limits, so clamping alone would not catch it; it has
    // to come out as 0.
    EXPECT_EQ(tarnwick::RoundHalfUp(std::nan("")), 0.0);
}

TEST(Saturation, IntegersAndDoublesBeyond32BitsStopAtTheLimits) {
    using tarnwick::SaturateToInt;
    using tarnwick::TruncateToInt;
    // The sum is made in 64 bits, since INT_MAX + 1 as an int would overflow before the call.
    EXPECT_EQ(SaturateToInt(std::int64_t{INT_MAX} + 1), INT_MAX);
    EXPECT_EQ(SaturateToInt(std::int64_t{INT_MIN} - 1), INT_MIN);
    EXPECT_EQ(SaturateToInt(-5), -5);
    EXPECT_EQ(TruncateToInt(1e12), INT_MAX);
    EXPECT_EQ(TruncateToInt(-1e12), INT_MIN);
    EXPECT_EQ(TruncateToInt(std::nan("")), 0);
    // Truncation drops the fraction toward zero; rounding down would give -3.
    EXPECT_EQ(TruncateToInt(-2.9), -2);
    EXPECT_EQ(TruncateToInt(15.99f), 15);
}

}  // namespace
