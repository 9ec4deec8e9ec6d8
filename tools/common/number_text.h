#pragma once
// Floating-point numbers to and from text in the forms of std::to_chars and
// std::from_chars (shortest text that reads back to the same bits; a whole
// decimal number, no '+', no spaces), also with a C++ library that lacks their
// floating-point overloads (libstdc++ before GCC 11, as on Debian 11).
#include <string_view>

namespace tarnwick::number_text {

// Room for the longest text WriteShortest writes.
constexpr int kMaxShortest = 32;

// Writes the shortest text of `value` at `out` (kMaxShortest chars of room) and
// returns the end of it.
char *WriteShortest(char *out, double value);
char *WriteShortest(char *out, float value);

// Reads all of `text` as one number; false when any of it is not part of one,
// or the number lies beyond the type's range.
bool ReadWhole(std::string_view text, double &value);
bool ReadWhole(std::string_view text, float &value);

// Reads the number that begins at `first` (before `last`), as from_chars
// reads it; returns where it ends, or null when no number begins there or it
// lies beyond the type's range.
const char *ReadLeading(const char *first, const char *last, double &value);
const char *ReadLeading(const char *first, const char *last, float &value);

// The same, built on the C library's printf and strtod: what the functions
// above use where the C++ library has no floating-point to_chars.
namespace fallback {
char *WriteShortest(char *out, double value);
char *WriteShortest(char *out, float value);
bool ReadWhole(std::string_view text, double &value);
bool ReadWhole(std::string_view text, float &value);
const char *ReadLeading(const char *first, const char *last, double &value);
const char *ReadLeading(const char *first, const char *last, float &value);
}  // namespace fallback

}  // namespace tarnwick::number_text
