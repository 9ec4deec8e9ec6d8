// The text of floating-point numbers built on printf and strtod, for C++
// libraries without floating-point to_chars, against std::to_chars and
// std::from_chars: the same texts, and the same answers when reading.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include "common/number_text.h"

#if defined(__cpp_lib_to_chars)

namespace {

// to_chars writes no terminating null, so the string is built from the buffer's start and the end
// pointer the call returns.
template <typename Real>
std::string Standard(Real value) {
    char text[tarnwick::number_text::kMaxShortest];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

template <typename Real>
std::string Fallback(Real value) {
    char text[tarnwick::number_text::kMaxShortest];
    return std::string(text, tarnwick::number_text::fallback::WriteShortest(text, value));
}

// Copying the bytes avoids reading an object through a pointer of another type. Bits must have the
// size of Real: from a wider integer, which half is copied would depend on the byte order.
template <typename Real, typename Bits>
Real FromBits(Bits bits) {
    Real value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TEST(NumberText, FallbackWritesTheTextsOfToChars) {
    // to_chars picks the shorter of fixed and scientific notation, and fixed on a tie: 0.0001234
    // stays fixed since 1.234e-04 is also nine characters long, while 1e-5 becomes 1e-05.
    const double doubles[] = {0.0,
                              -0.0,
                              1.0,
                              100.0,
                              1e20,
                              1e21,
                              123456789012345678.0,
                              0.1,
                              1e-5,
                              0.0001234,
                              5e-324,
                              2.2250738585072014e-308,
                              1.7976931348623157e308,
                              47.4502,
                              -122.3088,
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN(),
                              -std::numeric_limits<double>::quiet_NaN()};
    // Comparing texts instead of numbers lets a NaN match itself and keeps -0 apart from 0.
    for (const double value : doubles) EXPECT_EQ(Fallback(value), Standard(value));
    const float floats[] = {0.0f, 1.0f, 3.14159274f, 1e-45f, 3.40282347e38f, 1e10f, 16777216.0f, 0.3f, -2.5e-6f};
    for (const float value : floats) EXPECT_EQ(Fallback(value), Standard(value));

    // Every kind of value: random bit patterns, and random integers.
    std::mt19937_64 random(5);
    for (int i = 0; i < 10000; ++i) {
        const std::uint64_t bits = random();
        const double d = FromBits<double>(bits);
        const float f = FromBits<float>(static_cast<std::uint32_t>(bits));
        // The signed shift by 0 to 59 bits gives integers of many sizes: a shift of 0 keeps the
        // full 64-bit range, rounded to a double, and one of 59 leaves -16 to 15.
        const double whole = static_cast<double>(static_cast<std::int64_t>(bits) >> (bits % 60));
        ASSERT_EQ(Fallback(d), Standard(d)) << bits;
        ASSERT_EQ(Fallback(f), Standard(f)) << bits;
        ASSERT_EQ(Fallback(whole), Standard(whole)) << bits;
    }
}

// Both accept the text or both refuse it, and both read the same bits.
template <typename Real>
void ExpectReadsAlike(std::string_view text) {
    // None of the listed texts spells 7, so a reader that reports success without storing a value
    // is caught.
    Real standard = 7, fallback = 7;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), standard);
    // from_chars can stop early without an error: of 1e5x it reads 1e5 and points at the x, which
    // counts as refused here.
    const bool accepted = result.ec == std::errc() && result.ptr == text.data() + text.size();
    ASSERT_EQ(tarnwick::number_text::fallback::ReadWhole(text, fallback), accepted);
    if (accepted && !std::isnan(standard)) {
        EXPECT_EQ(std::memcmp(&standard, &fallback, sizeof standard), 0);
    }
    // Followed by a comma, as a CSV cell: the number ends at the comma for both, or for neither.
    const std::string cell = std::string(text) + ",2";
    const char *comma = cell.data() + text.size();
    Real leading = 7;
    const char *end = tarnwick::number_text::fallback::ReadLeading(cell.data(), cell.data() + cell.size(), leading);
    // For the text 1,5 a number ends at index 1 while this comma is at index 3, so the two differ.
    // For the empty text the comma is the cell's first character, so a failed read must not return
    // the start.
    EXPECT_EQ(end == comma, accepted);
    if (accepted && !std::isnan(standard)) {
        EXPECT_EQ(std::memcmp(&standard, &leading, sizeof standard), 0);
    }
}

TEST(NumberText, FallbackReadsWhatFromCharsReads) {
    // strtod by itself would take +1, a leading space and hexadecimal 0x10, which from_chars does
    // not. 3.4028236e38 fits a double but overflows a float.
    const char *texts[] = {"0",     "-0",     "1.5",    "-.5",   ".5",   "1.",   "1e5",      "1E-5",
                           "1e400", "1e-400", "4e-320", "1e-50", "inf",  "-INF", "Infinity", "nan",
                           "NaN",   "+1",     " 1",     "1 ",    "0x10", "1e",   "1e+",      "1e5x",
                           "",      "-",      ".",      "abc",   "1,5",  "--1",  "47.4502",  "3.4028236e38"};
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        ExpectReadsAlike<double>(text);
        ExpectReadsAlike<float>(text);
    }
    // What the fallback writes it reads back to the same bits.
    std::mt19937_64 random(9);
    for (int i = 0; i < 10000; ++i) {
        const double value = FromBits<double>(random());
        // The text of a NaN does not carry its payload bits. Infinities stay in and must survive
        // the round trip.
        if (std::isnan(value)) continue;
        double back = 0;
        ASSERT_TRUE(tarnwick::number_text::fallback::ReadWhole(Fallback(value), back)) << Fallback(value);
        ASSERT_EQ(std::memcmp(&value, &back, sizeof value), 0) << Fallback(value);
    }
}

}  // namespace

#endif
