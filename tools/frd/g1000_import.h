#pragma once
// A G1000 data log as a track: the rows from the first position fix on, each
// mapped column in the record's unit, ready to be resampled.
#include <string>
#include <vector>

#include "g1000_log.h"
#include "track.h"

namespace frd {

struct G1000Import {
    Track Flight;
    int Engines = 0;          // engines the log has values for
    int SkippedBeforeFix = 0;  // rows before the first position fix
};

// Throws Failure on a log that cannot be imported (no position or time
// column, no position fix, a cell that is not a number).
G1000Import TrackFromG1000Log(const G1000Log &log, std::vector<std::string> &warnings);

// Seconds of a date, a time of day and a UTC offset, as the log writes them
// ("2021-06-23" or "23/06/2021", "14:13:51", "+01:00"); false when unreadable.
bool ParseLogDate(const std::string &text, long long *days);
bool ParseLogClock(const std::string &text, double *seconds);
bool ParseLogOffset(const std::string &text, double *seconds);

}  // namespace frd
