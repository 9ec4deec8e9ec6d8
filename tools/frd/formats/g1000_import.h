#pragma once
// A G1000 data log as a track: the rows from the first position fix on, each
// mapped column in the record's unit, ready to be resampled.
#include <string>
#include <vector>

#include "formats/g1000_log.h"
#include "track.h"

namespace tarnwick::frd {

struct G1000Import {
    Track Flight;
    int Engines = 0;           // engines the log has values for
    int SkippedBeforeFix = 0;  // rows before the first position fix
};

// Throws Failure on a log that cannot be imported (no position or time
// column, no position fix, a cell that is not a number, a value that is NaN,
// infinite or out of range unless `lenient`, times out of order).
G1000Import TrackFromG1000Log(const G1000Log &log, std::vector<std::string> &warnings, bool lenient = false);

// Which comes first in a date with slashes: spreadsheets re-save dates in
// their locale. One order holds for a whole log.
enum class DateOrder { Unknown, DayFirst, MonthFirst };
// The order a date with slashes must have ("13/06/2021" day first,
// "06/13/2021" month first); Unknown when either reads, or no such date.
DateOrder DateOrderOf(const std::string &text);

// Seconds of a date, a time of day and a UTC offset, as the log writes them
// ("2021-06-23" or "23/06/2021", "14:13:51", "+01:00"); false when unreadable.
// A date with slashes is read in `order`; Unknown reads it day first unless
// that cannot be.
bool ParseLogDate(const std::string &text, long long *days, DateOrder order = DateOrder::Unknown);
bool ParseLogClock(const std::string &text, double *seconds);
bool ParseLogOffset(const std::string &text, double *seconds);

}  // namespace tarnwick::frd
