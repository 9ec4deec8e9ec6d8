// The data windows' number text must be exactly the C library's "%f" text,
// cut the same way snprintf cuts it when the buffer is too small.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "ui/value_text.h"

namespace {

double FromBits(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

constexpr std::size_t LargestSize = 128;

std::string Reference(double value, std::size_t size) {
    char text[LargestSize] = {0};
    std::snprintf(text, size < LargestSize ? size : LargestSize, "%f", value);
    return text;
}

// Formats into a buffer larger than size and checks that nothing was written
// past size bytes.
std::string Formatted(double value, std::size_t size) {
    constexpr char Guard = '\x5a';
    std::vector<char> text(size + 16, Guard);
    tarnwick::FormatValue(value, text.data(), static_cast<int>(size));
    for (std::size_t i = size; i < text.size(); ++i)
        EXPECT_EQ(text[i], Guard) << "wrote past " << size << " bytes at " << i;
    return std::string(text.data(), strnlen(text.data(), size));
}

void ExpectSameAsLibrary(double value, std::size_t size = 80) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    ASSERT_EQ(Formatted(value, size), Reference(value, size))
        << "bits 0x" << std::hex << bits << " size " << std::dec << size;
}

TEST(ValueText, ShowsWellKnownValuesWithSixDecimals) {
    struct Case {
        double Value;
        const char *Text;
    };
    const Case cases[] = {
        {0.0, "0.000000"},
        {-0.0, "-0.000000"},
        {2.0, "2.000000"},
        {-7.0, "-7.000000"},
        {47.123456, "47.123456"},
        {-122.5, "-122.500000"},
        {0.0078125, "0.007812"},  // exact half a millionth: to even, downwards
        {0.0234375, "0.023438"},  // exact half: to even, upwards
        {0.0000005, "0.000000"},  // the double lies just below the half
        {0.0000025, "0.000003"},  // and this one just above it
        {0.9999995, "1.000000"},  // rounding carries into the whole part
        {1e-7, "0.000000"},
        {-1e-7, "-0.000000"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
        {-std::numeric_limits<double>::quiet_NaN(), "-nan"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
    };
    for (const Case &c : cases) EXPECT_EQ(Formatted(c.Value, 80), c.Text) << c.Text;
}

TEST(ValueText, MatchesLibraryOnBoundariesAndTies) {
    const double two63 = std::ldexp(1.0, 63);
    const std::vector<double> values = {
        0.5,
        1.5,
        2.5,
        0.0000005,
        0.0000015,
        0.0000025,
        999999.9999995,
        0.99999949999999,
        1.0 / 3.0,
        static_cast<double>(0.1f),
        static_cast<double>(3.4028235e38f),
        static_cast<double>(-1.17549435e-38f),
        std::ldexp(1.0, 52),
        std::ldexp(1.0, 53),
        std::ldexp(1.0, 53) + 2,
        std::nextafter(two63, 0.0),
        two63,
        -two63,
        std::ldexp(1.0, 64),
        1e15 + 0.3,
        123456789012.0078125,
        9007199254740991.0,
        DBL_MIN,
        std::numeric_limits<double>::denorm_min(),
        -std::numeric_limits<double>::denorm_min(),
        std::nextafter(0.0000005, 0.0),
        std::nextafter(0.0000005, 1.0),
        1e70,
        -1e70,
        1e71,
        -1e71,
        1e72,
        DBL_MAX,
        -DBL_MAX,
    };
    for (double value : values) ExpectSameAsLibrary(value);
    // Every half-millionth that a double holds exactly, just above and below it.
    for (int k = 1; k < 4000; k += 2) {
        const double tie = std::ldexp(static_cast<double>(k), -7);  // k/128: millionths end in .5
        ExpectSameAsLibrary(tie);
        ExpectSameAsLibrary(std::nextafter(tie, 0.0));
        ExpectSameAsLibrary(std::nextafter(tie, 1e9));
        ExpectSameAsLibrary(-tie);
    }
}

TEST(ValueText, MatchesLibraryOnRandomBitPatterns) {
    std::mt19937_64 random(20240611);
    for (int i = 0; i < 200000; ++i) ExpectSameAsLibrary(FromBits(random()));
    // Magnitudes from 2^-40 to 2^70, where the whole part and the six
    // decimals both carry digits.
    std::uniform_int_distribution<std::uint64_t> exponent(1023 - 40, 1023 + 70);
    for (int i = 0; i < 300000; ++i) {
        const std::uint64_t bits = (random() & 0x800fffffffffffffULL) | (exponent(random) << 52);
        ExpectSameAsLibrary(FromBits(bits));
    }
    // Values near a decimal millionth boundary, a few units in the last place away.
    std::uniform_int_distribution<std::int64_t> millionths(-1000000000000LL, 1000000000000LL);
    std::uniform_int_distribution<int> steps(-3, 3);
    for (int i = 0; i < 100000; ++i) {
        double value = (static_cast<double>(millionths(random)) + 0.5) / 1e6;
        for (int s = steps(random); s != 0; s += s > 0 ? -1 : 1) value = std::nextafter(value, s > 0 ? 1e300 : -1e300);
        ExpectSameAsLibrary(value);
    }
}

TEST(ValueText, CutsLikeSnprintfWhenTheBufferIsSmall) {
    std::mt19937_64 random(7);
    const std::vector<double> values = {-123456.654321,
                                        0.0,
                                        DBL_MAX,
                                        -1e75,
                                        -std::numeric_limits<double>::quiet_NaN(),
                                        -std::numeric_limits<double>::infinity(),
                                        9.2233720368547e18};
    for (double value : values)
        for (std::size_t size = 1; size <= 90; ++size) ExpectSameAsLibrary(value, size);
    std::uniform_int_distribution<std::size_t> size(1, 30);
    for (int i = 0; i < 20000; ++i) ExpectSameAsLibrary(FromBits(random()), size(random));
}

TEST(ValueText, LeavesAnEmptyBufferUntouched) {
    char text[4] = {'x', 'y', 'z', '\0'};
    tarnwick::FormatValue(1.0, text, 0);
    EXPECT_STREQ(text, "xyz");
}

}  // namespace
