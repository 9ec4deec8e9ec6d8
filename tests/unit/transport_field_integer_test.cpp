// How the control window's number fields are read: leading blanks, an
// optional sign, digits up to the first other character, saturating at the
// 32-bit limits.
#include <gtest/gtest.h>

#include <climits>

#include "playback/playback_controller.h"

namespace {

TEST(TransportFieldInteger, ReadsLeadingDecimalNumber) {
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

TEST(TransportFieldInteger, NullTextReadsAsZero) { EXPECT_EQ(tarnwick::ParseFieldInteger(nullptr), 0); }

}  // namespace
