#pragma once
// Times as track formats write them.
#include <string_view>

namespace tarnwick::frd {

// Days since 1970-01-01 of a Gregorian date; false when it is no date.
bool DaysOfDate(int year, int month, int day, long long *days);
// "2021-06-23T14:15:01Z", fractions and "+01:00" offsets allowed, a date
// alone or a space instead of the "T" too: seconds since 1970 UTC.
bool ParseIsoTime(std::string_view text, double *seconds);
// "14:15:01" or "14:15:01.25": seconds since midnight.
bool ParseClockTime(std::string_view text, double *seconds);
// The ISO 8601 text of seconds since 1970 UTC, with milliseconds when not whole.
std::string_view FormatIsoTime(double seconds, char (&out)[40]);

}  // namespace tarnwick::frd
