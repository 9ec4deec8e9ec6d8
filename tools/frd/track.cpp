/*
 * Checks the samples of a track and turns them into finished records. AddChannel ties each
 * position in a sample's values to a record column, and the checks clean or refuse rows before
 * WriteTrackRecords interpolates them over copies of the neutral record. CheckPhysicalValues
 * belongs before DropRowsOutOfTimeOrder, since a NaN time in the first row would make every later
 * row count as out of order. RequireReasonableLength belongs before WriteTrackRecords, which sets
 * no limit of its own.
 */
#include "track.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "failure.h"

namespace tarnwick::frd {

// Each name must be a record column, or NeutralRecord throws. The 0 for EngineCount is overwritten
// there; its entry is here so that DescribeNeutralValues lists the field.
const NeutralValue kNeutralValues[] = {
    {"LandingGear", 1.0, "gear handle down, gear down and locked (fixed gear)"},
    {"AutoBrake", 1.0, "the simulator's auto-brake setting 0 (off)"},
    {"EngineCount", 0.0, "the number of engines the source has values for"},
};
const int kNeutralValueCount = static_cast<int>(sizeof kNeutralValues / sizeof kNeutralValues[0]);

std::vector<unsigned char> NeutralRecord(int engines) {
    std::vector<unsigned char> record(tarnwick::DataPointSize, 0);
    for (int i = 0; i < kNeutralValueCount; ++i) {
        const RecordColumn *column = FindRecordColumn(kNeutralValues[i].Field);
        if (column == nullptr) throw Failure(std::string("no record field ") + kNeutralValues[i].Field);
        WriteValue(*column, kNeutralValues[i].Value, record.data());
    }
    // The lookup needs no null check: EngineCount is in the table, so the loop above would already
    // have thrown. It must follow the loop, which writes the table's 0 to the same field.
    WriteValue(*FindRecordColumn("EngineCount"), engines, record.data());
    return record;
}

std::string DescribeNeutralValues() {
    std::string text = "Fields with no source:\n";
    for (int i = 0; i < kNeutralValueCount; ++i)
        text += "  " + std::string(kNeutralValues[i].Field) + ": " + kNeutralValues[i].Meaning + "\n";
    return text +
           "  every other field 0: engines without values at rest, controls centred, flaps up,\n"
           "  levers closed, switches and lights off, no weights.\n";
}

// The three vectors share one index, which is also the channel's position in Sample::Values. The
// lookup comes first so that an unknown name throws before any of them grows.
int Track::AddChannel(const char *column, Interpolation kind, const std::string &source) {
    const RecordColumn *found = FindRecordColumn(column);
    if (found == nullptr) throw Failure(std::string("no record field ") + column);
    Columns.push_back(found);
    Kinds.push_back(kind);
    Sources.push_back(source.empty() ? std::string(column) : source);
    return static_cast<int>(Columns.size()) - 1;
}

void RequireReasonableLength(const Track &track) {
    const std::size_t records = CountResampledRows(track.Samples);
    // kUncountableRows is a marker and not a count, so it is caught before the message below would
    // turn it into seconds. Both messages may use front() and back(), because an empty track
    // counts 0 records and passes.
    if (records >= kUncountableRows)
        throw Failure("the times of line " + std::to_string(track.Samples.front().Line) + " and line " +
                      std::to_string(track.Samples.back().Line) + " lie further apart than any flight");
    if (records > kMostTrackRecords)
        throw Failure("the rows span " + std::to_string(records / 25) + " s (from line " +
                      std::to_string(track.Samples.front().Line) + " to line " +
                      std::to_string(track.Samples.back().Line) + "), more than a flight file holds");
}

namespace {

// Where one channel goes in the record and how it is interpolated, found
// once for the whole track.
struct ChannelPlace {
    tarnwick::FieldType Type;
    int Offset;
    Interpolation Kind;
};

// memcpy works at any byte offset, while a cast pointer would need the field to be aligned for T.
template <typename T>
void Store(unsigned char *at, T value) {
    std::memcpy(at, &value, sizeof value);
}

// Runs for every channel of every record, so the two floating-point types are stored directly and
// only the rest go through WriteValue.
void StoreValue(const ChannelPlace &place, const RecordColumn &column, double value, unsigned char *record) {
    switch (place.Type) {
    case tarnwick::FieldType::Double: Store(record + place.Offset, value); return;
    case tarnwick::FieldType::Float: Store(record + place.Offset, static_cast<float>(value)); return;
    default: WriteValue(column, value, record); return;  // integers: rounded and clamped
    }
}

}  // namespace

// The pointer given to `block` is good only during that call, because the same buffer is refilled
// for the next block. 10,000 records arrive as 4096, 4096 and 1808; an empty track makes no call.
// Neutral must be exactly one record long, or the offsets below miss their records.
void WriteTrackRecords(const Track &track, const std::function<void(const unsigned char *, std::size_t)> &block) {
    std::vector<ChannelPlace> places;
    for (std::size_t c = 0; c < track.Columns.size(); ++c)
        places.push_back({track.Columns[c]->Field->Type, track.Columns[c]->Offset, track.Kinds[c]});
    // Fields no channel fills never change: the block holds them from the start.
    const std::size_t blockRecords = std::min<std::size_t>(kRecordsPerBlock, CountResampledRows(track.Samples));
    std::vector<unsigned char> records;
    for (std::size_t k = 0; k < blockRecords; ++k)
        records.insert(records.end(), track.Neutral.begin(), track.Neutral.end());
    std::size_t filled = 0;
    ForEachRowAt25PerSecond(track.Samples, [&](std::size_t, const Sample &before, const Sample &after, double w) {
        // Bytes left from the previous block do no harm: each channel overwrites its own field in
        // every record, and the other fields still hold their neutral values.
        unsigned char *record = records.data() + filled * tarnwick::DataPointSize;
        for (std::size_t c = 0; c < places.size(); ++c)
            StoreValue(places[c], *track.Columns[c], Interpolate(places[c].Kind, before.Values[c], after.Values[c], w),
                       record);
        if (++filled == blockRecords) {
            block(records.data(), filled);
            filled = 0;
        }
    });
    if (filled > 0) block(records.data(), filled);
}

namespace {

// Times of a flight: within about 3,000 years of 1970.
constexpr double kLatestTimeSeconds = 1e11;
// No value of a record, in its unit, comes near this.
constexpr double kLargestValue = 1e9;

struct Range {
    double Low, High;
};

// Both ends count as possible, so a latitude of exactly 90 passes.
Range PhysicalRange(const RecordColumn &column) {
    if (column.Name == "Latitude") return {-90.0, 90.0};
    if (column.Name == "Longitude") return {-180.0, 180.0};
    return {-kLargestValue, kLargestValue};
}

bool InRange(double value, Range range) { return value >= range.Low && value <= range.High; }  // false for NaN

// Seventeen significant digits tell any two doubles apart, so a value just past a limit is not
// printed as the limit itself.
std::string Number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

}  // namespace

int CheckPhysicalValues(Track &track, bool lenient, bool offerLenient) {
    // All times are checked before any value is touched, and `lenient` plays no part here.
    for (const Sample &sample : track.Samples)
        if (!InRange(sample.Time, {-kLatestTimeSeconds, kLatestTimeSeconds}))
            throw Failure("line " + std::to_string(sample.Line) + ": the time " + Number(sample.Time) +
                          " s is not a time of a flight");
    int replaced = 0;
    for (std::size_t c = 0; c < track.Columns.size(); ++c) {
        const Range range = PhysicalRange(*track.Columns[c]);
        const Sample *firstGood = nullptr;
        for (const Sample &sample : track.Samples)
            if (InRange(sample.Values[c], range)) {
                firstGood = &sample;
                break;
            }
        // Starting from the first good value fills bad rows at the head of the column. With
        // lenient, latitudes NaN, 47, 200, 48 become 47, 47, 47, 48 and count 2 replacements. The
        // 0.0 is never stored, since a column without a good value throws below.
        double lastGood = firstGood != nullptr ? firstGood->Values[c] : 0.0;
        for (Sample &sample : track.Samples) {
            double &value = sample.Values[c];
            if (InRange(value, range)) {
                lastGood = value;
                continue;
            }
            if (!lenient || firstGood == nullptr)
                throw Failure("line " + std::to_string(sample.Line) + ", column \"" + track.Sources[c] +
                              "\": " + Number(value) + " is not a possible value of " + track.Columns[c]->Name +
                              (lenient        ? " (and the column has no good value to take instead)"
                               : offerLenient ? " (--lenient takes the last good value instead)"
                                              : ""));
            value = lastGood;
            ++replaced;
        }
    }
    track.ReplacedValues += replaced;
    return replaced;
}

// Each row is compared with the last one kept, not with its neighbour in the input: times 0, 1, 5,
// 2, 3, 6 keep 0, 1, 5, 6. An equal time is dropped too, which gives the strictly increasing times
// that Sample asks for.
int DropRowsOutOfTimeOrder(std::vector<Sample> &samples) {
    std::vector<Sample> kept;
    kept.reserve(samples.size());
    int firstDropped = 0;
    const std::size_t rows = samples.size();
    for (Sample &sample : samples) {
        if (kept.empty() || sample.Time > kept.back().Time) {
            kept.push_back(std::move(sample));
        } else if (firstDropped == 0) {
            firstDropped = sample.Line;
        }
    }
    const std::size_t dropped = rows - kept.size();
    // The 1 % limit in whole numbers: of 250 rows, 2 may go (200 is not above 250) but 3 may not
    // (300 is). An empty input passes.
    if (dropped * 100 > rows)
        throw Failure(std::to_string(dropped) + " of " + std::to_string(rows) +
                      " rows have a time that does not follow the row before (the first at line " +
                      std::to_string(firstDropped) + "): the times are wrong, so nothing was written");
    samples = std::move(kept);
    return static_cast<int>(dropped);
}

// Adds to `warnings` without clearing it, so messages from earlier steps stay. It changes no
// sample.
void ReportTimeGaps(const std::vector<Sample> &samples, std::vector<std::string> &warnings) {
    for (const TimeGap &gap : FindTimeGaps(samples)) {
        char text[160];
        std::snprintf(text, sizeof text, "%.1f s without data between lines %d and %d (bridged linearly)", gap.Seconds,
                      gap.LineBefore, gap.LineAfter);
        warnings.emplace_back(text);
    }
}

}  // namespace tarnwick::frd
