#include "ui/value_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace tarnwick {

namespace {

// Digit pairs "00" to "99", for writing two digits per division.
constexpr char DigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

char *WriteTwoDigits(unsigned pair, char *end) {
    end -= 2;
    std::memcpy(end, DigitPairs + 2 * pair, 2);
    return end;
}

// Writes the decimal digits of value so that they end just before end;
// returns where they begin.
char *WriteDigitsBefore(std::uint64_t value, char *end) {
    while (value >= 100) {
        end = WriteTwoDigits(static_cast<unsigned>(value % 100), end);
        value /= 100;
    }
    if (value >= 10) return WriteTwoDigits(static_cast<unsigned>(value), end);
    *--end = static_cast<char>('0' + value);
    return end;
}

// Copies a text into out as snprintf would: cut to size - 1 bytes, always terminated.
void CopyCut(const char *text, std::size_t length, char *out, int size) {
    if (size <= 0) return;
    const std::size_t room = static_cast<std::size_t>(size) - 1;
    const std::size_t count = length < room ? length : room;
    std::memcpy(out, text, count);
    out[count] = '\0';
}

// Number of decimal digits of value (1 for 0).
int CountDigits(std::uint64_t value) {
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

constexpr std::uint64_t Micro = 1000000;

// Units rounded up when what is cut below them (rest) is above half a unit,
// or exactly half and the units are odd.
template <typename Rest>
std::uint64_t RoundHalfToEven(std::uint64_t units, Rest rest, Rest half) {
    return units + ((rest > half || (rest == half && (units & 1) != 0)) ? 1 : 0);
}

// Rounded millionths of a million carry into the whole part.
void TakeRoundedMillionths(std::uint64_t units, std::uint64_t &whole, std::uint64_t &millionths) {
    if (units == Micro) {
        ++whole;
        units = 0;
    }
    millionths = units;
}

// SplitMillionths for mantissa * 2^-shift with shift from 1 to 63, where the
// fraction's millionths and what is left below them fit in 64 bits each:
// one wide multiplication, no wide shifts.
void SplitBelow64(std::uint64_t mantissa, int shift, std::uint64_t &whole, std::uint64_t &millionths) {
    const std::uint64_t mask = (std::uint64_t{1} << shift) - 1;
    whole = mantissa >> shift;
    __extension__ typedef unsigned __int128 Wide;
    const Wide scaled = static_cast<Wide>(mantissa & mask) * Micro;  // below 2^(shift + 20)
    const auto low = static_cast<std::uint64_t>(scaled);
    const auto high = static_cast<std::uint64_t>(scaled >> 64);
    const std::uint64_t units = (low >> shift) | (high << (64 - shift));
    const std::uint64_t rest = low & mask;
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    TakeRoundedMillionths(RoundHalfToEven(units, rest, half), whole, millionths);
}

// The magnitude of a finite double below 2^63 as whole part and millionths,
// rounded to the nearest millionth of the exact binary value, an exact half
// to the even neighbour, as the C library rounds "%f". False when the
// magnitude is 2^63 or more.
bool SplitMillionths(std::uint64_t bits, std::uint64_t &whole, std::uint64_t &millionths) {
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t mantissa = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int exponent = (biased == 0 ? 1 : biased) - 1075;  // magnitude = mantissa * 2^exponent
    if (exponent > 10) return false;
    if (exponent >= 0) {
        whole = mantissa << exponent;
        millionths = 0;
        return true;
    }
    const int shift = -exponent;  // 1 to 1074
    if (shift < 64) {
        SplitBelow64(mantissa, shift, whole, millionths);
        return true;
    }
    whole = 0;
    const std::uint64_t below = mantissa;
    // below < 2^53, so below * 10^6 < 2^73: with a shift above 120 the
    // fraction is less than half a millionth and rounds to 0.
    if (shift > 120) {
        millionths = 0;
        return true;
    }
    __extension__ typedef unsigned __int128 Wide;
    const Wide scaled = static_cast<Wide>(below) * Micro;
    const auto units = static_cast<std::uint64_t>(scaled >> shift);
    const Wide rest = scaled & ((static_cast<Wide>(1) << shift) - 1);
    const Wide half = static_cast<Wide>(1) << (shift - 1);
    TakeRoundedMillionths(RoundHalfToEven(units, rest, half), whole, millionths);
    return true;
}

}  // namespace

void FormatValue(double value, char *out, int size) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    if (((bits >> 52) & 0x7ff) == 0x7ff) {
        // The C library's words, with the sign bit shown for NaN too.
        const bool isNan = (bits & ((std::uint64_t{1} << 52) - 1)) != 0;
        const char *word = isNan ? (negative ? "-nan" : "nan") : (negative ? "-inf" : "inf");
        CopyCut(word, std::strlen(word), out, size);
        return;
    }
    std::uint64_t whole = 0;
    std::uint64_t millionths = 0;
    if (!SplitMillionths(bits & ~(std::uint64_t{1} << 63), whole, millionths)) {
        // Beyond 2^63 the library's text is exact; snprintf cuts what does not fit.
        if (size > 0) std::snprintf(out, static_cast<std::size_t>(size), "%f", value);
        return;
    }
    // Written from its end straight into out when it fits, so that the
    // common case needs no copy; a text that must be cut goes through text.
    const int length = (negative ? 1 : 0) + CountDigits(whole) + 7;
    char text[32];  // sign, 19 digits, point, 6 digits
    const bool fits = length < size;
    char *end = fits ? out + length : text + sizeof text;
    if (fits) *end = '\0';
    const unsigned units = static_cast<unsigned>(millionths);
    char *begin = WriteTwoDigits(units % 100, end);
    begin = WriteTwoDigits(units / 100 % 100, begin);
    begin = WriteTwoDigits(units / 10000, begin);
    *--begin = '.';
    begin = WriteDigitsBefore(whole, begin);
    if (negative) *--begin = '-';
    if (!fits) CopyCut(begin, static_cast<std::size_t>(end - begin), out, size);
}

}  // namespace tarnwick
