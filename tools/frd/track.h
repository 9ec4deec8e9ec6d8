#pragma once
// A flight read from another format: rows of values over time, where each
// value goes in the record, and the record the values are written over.
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "record_columns.h"
#include "resampler.h"

namespace tarnwick::frd {

struct Track {
    std::vector<const RecordColumn *> Columns;  // one per channel
    std::vector<Interpolation> Kinds;           // one per channel
    std::vector<std::string> Sources;           // one per channel: the input's column, for messages
    std::vector<Sample> Samples;
    std::vector<unsigned char> Neutral;  // a whole record: the values of fields with no source
    int ReplacedValues = 0;              // bad values that took the last good one (--lenient)

    // Adds a channel read from the input's column `source` (the field's name
    // when empty); returns its index.
    int AddChannel(const char *column, Interpolation kind, const std::string &source = "");
};

// Fields no source fills keep 0 except these.
struct NeutralValue {
    const char *Field;
    double Value;
    const char *Meaning;
};
extern const NeutralValue kNeutralValues[];
extern const int kNeutralValueCount;
// A record of the neutral values, with EngineCount set to `engines`.
std::vector<unsigned char> NeutralRecord(int engines);
std::string DescribeNeutralValues();

// The most records a track may become (about 28 hours): a time stamp far off
// would otherwise ask for a file of any size.
constexpr std::size_t kMostTrackRecords = 2500000;
// Throws Failure when the track would need more than kMostTrackRecords.
void RequireReasonableLength(const Track &track);

// Resamples the track to 25 records a second and hands out the records in
// blocks of up to kRecordsPerBlock, each `block(records, count)`.
constexpr std::size_t kRecordsPerBlock = 4096;
void WriteTrackRecords(const Track &track, const std::function<void(const unsigned char *, std::size_t)> &block);

// Refuses a time or value that is NaN, infinite or beyond any physical range
// (a latitude beyond 90 degrees, a value beyond 1e9 in the record's unit),
// throwing Failure with its line and column. With `lenient` a bad value
// takes the last good value of its channel (the first good one at the start)
// instead; returns how many were replaced. Times are never replaced.
// `offerLenient` says whether the message suggests --lenient.
int CheckPhysicalValues(Track &track, bool lenient, bool offerLenient = true);

// Drops rows whose time does not come after the row before; returns how
// many. Throws Failure when that would drop more than 1 % of the rows: the
// times are then wrong, and a file of what is left would mislead.
int DropRowsOutOfTimeOrder(std::vector<Sample> &samples);
// Appends warnings for the gaps between rows.
void ReportTimeGaps(const std::vector<Sample> &samples, std::vector<std::string> &warnings);

}  // namespace tarnwick::frd
