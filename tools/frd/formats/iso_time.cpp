/*
 * Converts between written times and seconds since 1970 UTC with plain calendar arithmetic, using
 * no system time zone or locale. Parsing goes through Digits and ReadClock for the fields and
 * DaysOfDate for the day number; FormatIsoTime runs the same day arithmetic backwards. The two
 * directions share the constants 719468 and 146097, so they must change together.
 */
#include "formats/iso_time.h"

#include <cmath>
#include <cstdio>

namespace tarnwick::frd {

namespace {

// Takes exactly `count` digits, without sign or spaces, and leaves *value alone on failure.
// Callers ask for at most four, so the int cannot overflow.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int *value) {
    if (at + count > text.size()) return false;
    int number = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        number = number * 10 + (text[i] - '0');
    }
    *value = number;
    return true;
}

// "14:15:01" and an optional fraction from `at`; returns the end or npos.
std::size_t ReadClock(std::string_view text, std::size_t at, double *seconds) {
    int h = 0, m = 0, s = 0;
    if (!Digits(text, at, 2, &h) || at + 2 >= text.size() || text[at + 2] != ':' || !Digits(text, at + 3, 2, &m))
        return std::string_view::npos;
    // Seconds may be missing: "14:15" ends here with s = 0.
    std::size_t end = at + 5;
    if (end < text.size() && text[end] == ':') {
        if (!Digits(text, end + 1, 2, &s)) return std::string_view::npos;
        end += 3;
    }
    // Second 60 is let through for leap seconds; 23:59:60 comes out as 86400, the next midnight.
    if (h > 23 || m > 59 || s > 60) return std::string_view::npos;
    double fraction = 0.0, scale = 0.1;
    if (end < text.size() && (text[end] == '.' || text[end] == ',')) {
        ++end;
        const std::size_t first = end;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
            fraction += (text[end] - '0') * scale;
            scale /= 10.0;
            ++end;
        }
        // A point or comma must be followed by at least one digit.
        if (end == first) return std::string_view::npos;
    }
    *seconds = h * 3600.0 + m * 60.0 + s + fraction;
    return end;
}

}  // namespace

bool DaysOfDate(int year, int month, int day, long long *days) {
    // February has 29 here; the leap-year test below turns the 29th away in other years, 1900
    // among them.
    static const int kDaysInMonth[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1 || day > kDaysInMonth[month - 1]) return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month == 2 && day == 29 && !leap) return false;
    // Years are counted from March, which puts the leap day last. For 2021-06-23, yoe is 21 and
    // doy is (153 * 3 + 2) / 5 + 23 - 1 = 114, so doe is 7784 and the result 5 * 146097 + 7784 -
    // 719468 = 18801.
    long long y = year - (month <= 2 ? 1 : 0);
    const long long era = y / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    *days = era * 146097 + doe - 719468;
    return true;
}

bool ParseIsoTime(std::string_view text, double *seconds) {
    int year = 0, month = 0, day = 0;
    if (!Digits(text, 0, 4, &year) || text.size() < 10 || text[4] != '-' || !Digits(text, 5, 2, &month) ||
        text[7] != '-' || !Digits(text, 8, 2, &day))
        return false;
    long long days = 0;
    if (!DaysOfDate(year, month, day, &days)) return false;
    // A text without a zone is taken as UTC, and a date alone as its midnight.
    double clock = 0.0, offset = 0.0;
    std::size_t end = 10;
    if (end < text.size() && (text[end] == 'T' || text[end] == ' ')) {
        end = ReadClock(text, end + 1, &clock);
        if (end == std::string_view::npos) return false;
    }
    if (end < text.size() && text[end] == 'Z') {
        ++end;
    } else if (end < text.size() && (text[end] == '+' || text[end] == '-')) {
        const double sign = text[end] == '-' ? -1.0 : 1.0;
        int oh = 0, om = 0;
        if (!Digits(text, end + 1, 2, &oh)) return false;
        std::size_t next = end + 3;
        // The colon is optional and so are the minutes: "+01:00", "+0100" and "+01" mean the same.
        if (next < text.size() && text[next] == ':') ++next;
        if (next < text.size()) {
            if (!Digits(text, next, 2, &om)) return false;
            next += 2;
        }
        if (oh > 14 || om > 59) return false;
        // Subtracted at the end, as local time is ahead of UTC for "+": 14:15:01+01:00 is 13:15:01
        // UTC.
        offset = sign * (oh * 3600.0 + om * 60.0);
        end = next;
    }
    if (end != text.size()) return false;
    *seconds = static_cast<double>(days) * 86400.0 + clock - offset;
    return true;
}

// npos never equals the size, so one comparison covers both bad clocks and trailing text. In the
// latter case *seconds has been written although the result is false.
bool ParseClockTime(std::string_view text, double *seconds) { return ReadClock(text, 0, seconds) == text.size(); }

std::string_view FormatIsoTime(double seconds, char (&out)[40]) {
    // floor, not truncation, keeps times before 1970 right: -0.5 gives day -1, second 86399 and
    // 500 ms. The value must be finite.
    const double whole = std::floor(seconds);
    long long days = static_cast<long long>(std::floor(whole / 86400.0));
    long long rest = static_cast<long long>(whole) - days * 86400;
    int millis = static_cast<int>(std::lround((seconds - whole) * 1000.0));
    // Rounding can reach a full second, which is carried into the seconds and then the day before
    // the date is worked out: 86399.9996 prints as midnight of the next day.
    if (millis == 1000) millis = 0, ++rest;
    if (rest == 86400) rest = 0, ++days;
    // Civil date of a day number (the inverse of DaysOfDate).
    const long long z = days + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. Day 18801 has doe 7784: (7784 - 5) / 365 =
    // 21, then doy 114, mp 3, day 23 and month 6.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long day = doy - (153 * mp + 2) / 5 + 1;
    const long long month = mp < 10 ? mp + 3 : mp - 9;
    const long long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    int n = 0;
    if (millis == 0)
        n = std::snprintf(out, sizeof out, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lldZ", year, month, day, rest / 3600,
                          rest / 60 % 60, rest % 60);
    else
        n = std::snprintf(out, sizeof out, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lld.%03dZ", year, month, day,
                          rest / 3600, rest / 60 % 60, rest % 60, millis);
    // The view points into the caller's buffer and lasts only as long as it does.
    return std::string_view(out, n > 0 ? static_cast<std::size_t>(n) : 0);
}

}  // namespace tarnwick::frd
