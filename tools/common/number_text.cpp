/*
 * Converts floating-point numbers to and from text by one of two routes behind the same public
 * functions. Where the library defines __cpp_lib_to_chars, they call std::to_chars and
 * std::from_chars; otherwise they forward to the fallback namespace. The fallback is compiled in
 * both cases and keeps no state of its own beyond the C library's errno. Its writer searches for
 * the shortest digits by reading its own output back, and its reader filters the text before
 * strtod or strtof sees it.
 */
#include "common/number_text.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace tarnwick::number_text {

namespace fallback {
namespace {

// The unnamed last parameter just selects the overload, so the templates can pass Real(). Floats
// go through strtof, because rounding to double first and then to float can give a different
// value.
double ReadC(const char *text, char **end, double) { return std::strtod(text, end); }
float ReadC(const char *text, char **end, float) { return std::strtof(text, end); }

// Returns the end of the text and writes no terminating null, as to_chars does.
template <typename Real>
char *Shortest(char *out, Real value) {
    // signbit also catches what `value < 0` would miss: negative zero becomes "-0" and a negative
    // NaN "-nan".
    if (std::signbit(value)) *out++ = '-';
    const Real magnitude = std::fabs(value);
    if (std::isnan(value)) return static_cast<char *>(std::memcpy(out, "nan", 3)) + 3;
    if (std::isinf(value)) return static_cast<char *>(std::memcpy(out, "inf", 3)) + 3;
    if (magnitude == 0) {
        *out = '0';
        return out + 1;
    }
    // The fewest significant digits that read back to the same value; printf
    // rounds them correctly, which makes them the closest such digits too.
    char scientific[kMaxShortest];
    // max_digits10 (17 for double, 9 for float) is enough for any value to read back, so the loop
    // ends on a match. 0.1 already stops at one digit, "1e-01".
    for (int digits = 1; digits <= std::numeric_limits<Real>::max_digits10; ++digits) {
        std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(magnitude));
        if (ReadC(scientific, nullptr, Real()) == magnitude) break;
    }
    // "d.ddde+XX" into its digits and exponent.
    const char *e = std::strchr(scientific, 'e');
    std::string digitText(1, scientific[0]);
    // For 1.5 the text "1.5e+00" gives the digits "15", count 2 and exponent 0.
    if (scientific[1] == '.') digitText.append(scientific + 2, static_cast<std::size_t>(e - scientific - 2));
    const int exponent = std::atoi(e + 1);
    const int count = static_cast<int>(digitText.size());
    // Without an exponent: the whole number the value then is, or the digits
    // with a point; the shorter form wins, fixed on a tie.
    std::string fixed;
    // No digit falls behind the point here. "%.0f" prints the exact whole number instead of
    // padding with zeros, and 400 chars hold the 309 digits of the largest double.
    if (exponent >= count - 1) {
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(magnitude));
        fixed = whole;
    } else if (exponent >= 0) {
        fixed = digitText.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                digitText.substr(static_cast<std::size_t>(exponent + 1));
    } else {
        // 0.0015 has digits "15" and exponent -3, so two zeros follow the point.
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digitText;
    }
    const std::size_t scientificLength = std::strlen(scientific);
    // 10000 ties with "1e+04" at five chars and stays fixed; 100000 is longer than "1e+05" and
    // goes out in scientific form.
    if (fixed.size() <= scientificLength)
        return static_cast<char *>(std::memcpy(out, fixed.data(), fixed.size())) + fixed.size();
    return static_cast<char *>(std::memcpy(out, scientific, scientificLength)) + scientificLength;
}

// `word` must be in lower case: setting bit 0x20 folds letters of the text and leaves digits such
// as the '0' of "0x" as they are.
bool StartsWithWord(std::string_view text, const char *word) {
    const std::size_t length = std::strlen(word);
    if (text.size() < length) return false;
    for (std::size_t i = 0; i < length; ++i)
        if ((text[i] | 0x20) != word[i]) return false;
    return true;
}

template <typename Real>
bool Whole(std::string_view text, Real &value) {
    // What from_chars takes and strtod takes too: an optional '-', then a
    // decimal number or inf or nan; not spaces, '+' or hexadecimal.
    std::string_view body = text.substr(!text.empty() && text[0] == '-' ? 1 : 0);
    const bool word = StartsWithWord(body, "inf") || StartsWithWord(body, "nan");
    const bool decimal = !body.empty() && (std::isdigit(static_cast<unsigned char>(body[0])) || body[0] == '.') &&
                         !StartsWithWord(body, "0x");
    if (!word && !decimal) return false;
    // A string_view need not end in a null, which strtod relies on to stop.
    const std::string copy(text);
    char *end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE could
    // reject a good number.
    errno = 0;
    const Real read = ReadC(copy.c_str(), &end, Real());
    if (end != copy.c_str() + copy.size()) return false;
    // Out of range: too large, or so small it reads as zero.
    if (errno == ERANGE && (std::isinf(read) || read == 0)) return false;
    // Reached after all checks, so a refused text leaves the caller's value as it was. A subnormal
    // result passes even if the C library reports ERANGE for it.
    value = read;
    return true;
}

// The characters a number's text may hold, its NaN payload included.
bool MayBeInNumber(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == '(' || c == ')' ||
           c == '_';
}

template <typename Real>
const char *Leading(const char *first, const char *last, Real &value) {
    // In "1.5,2.5" the run stops at the comma, and that is the pointer returned.
    const char *end = first;
    while (end < last && MayBeInNumber(*end)) ++end;
    return Whole(std::string_view(first, static_cast<std::size_t>(end - first)), value) ? end : nullptr;
}

}  // namespace

const char *ReadLeading(const char *first, const char *last, double &value) { return Leading(first, last, value); }
const char *ReadLeading(const char *first, const char *last, float &value) { return Leading(first, last, value); }

char *WriteShortest(char *out, double value) { return Shortest(out, value); }
char *WriteShortest(char *out, float value) { return Shortest(out, value); }
bool ReadWhole(std::string_view text, double &value) { return Whole(text, value); }
bool ReadWhole(std::string_view text, float &value) { return Whole(text, value); }

}  // namespace fallback

#if defined(__cpp_lib_to_chars)

namespace {

template <typename Real>
bool Whole(std::string_view text, Real &value) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also succeeds on a mere prefix, so "1.5x" has to be refused by comparing where it
    // stopped.
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

template <typename Real>
const char *Leading(const char *first, const char *last, Real &value) {
    // Here a prefix is enough: "1.5x" returns a pointer to the 'x'.
    const auto result = std::from_chars(first, last, value);
    return result.ec == std::errc() ? result.ptr : nullptr;
}

}  // namespace

const char *ReadLeading(const char *first, const char *last, double &value) { return Leading(first, last, value); }
const char *ReadLeading(const char *first, const char *last, float &value) { return Leading(first, last, value); }

// The error code can be ignored because kMaxShortest exceeds the longest shortest form of a
// double, 24 chars as in "-2.2250738585072014e-308".
char *WriteShortest(char *out, double value) { return std::to_chars(out, out + kMaxShortest, value).ptr; }
char *WriteShortest(char *out, float value) { return std::to_chars(out, out + kMaxShortest, value).ptr; }
bool ReadWhole(std::string_view text, double &value) { return Whole(text, value); }
bool ReadWhole(std::string_view text, float &value) { return Whole(text, value); }

#else

char *WriteShortest(char *out, double value) { return fallback::WriteShortest(out, value); }
char *WriteShortest(char *out, float value) { return fallback::WriteShortest(out, value); }
bool ReadWhole(std::string_view text, double &value) { return fallback::ReadWhole(text, value); }
bool ReadWhole(std::string_view text, float &value) { return fallback::ReadWhole(text, value); }
const char *ReadLeading(const char *first, const char *last, double &value) {
    return fallback::ReadLeading(first, last, value);
}
const char *ReadLeading(const char *first, const char *last, float &value) {
    return fallback::ReadLeading(first, last, value);
}

#endif

}  // namespace tarnwick::number_text
