#include "track.h"

#include <cstdio>
#include <string>

#include "failure.h"

namespace frd {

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
    WriteValue(*FindRecordColumn("EngineCount"), engines, record.data());
    return record;
}

std::string DescribeNeutralValues() {
    std::string text = "Fields with no source:\n";
    for (int i = 0; i < kNeutralValueCount; ++i)
        text += "  " + std::string(kNeutralValues[i].Field) + ": " + kNeutralValues[i].Meaning + "\n";
    return text + "  every other field 0: engines without values at rest, controls centred, flaps up,\n"
                  "  levers closed, switches and lights off, no weights.\n";
}

int Track::AddChannel(const char *column, Interpolation kind) {
    const RecordColumn *found = FindRecordColumn(column);
    if (found == nullptr) throw Failure(std::string("no record field ") + column);
    Columns.push_back(found);
    Kinds.push_back(kind);
    return static_cast<int>(Columns.size()) - 1;
}

void RequireReasonableLength(const Track &track) {
    const std::size_t records = CountResampledRows(track.Samples);
    if (records > kMostTrackRecords)
        throw Failure("the rows span " + std::to_string(records / 25) + " s (from line " +
                      std::to_string(track.Samples.front().Line) + " to line " + std::to_string(track.Samples.back().Line) +
                      "), more than a flight file holds");
}

void WriteTrackRecords(const Track &track, const std::function<void(const unsigned char *)> &record) {
    std::vector<unsigned char> bytes = track.Neutral;
    ResampleTo25PerSecond(track.Samples, track.Kinds, [&](const std::vector<double> &values) {
        for (std::size_t c = 0; c < values.size(); ++c) WriteValue(*track.Columns[c], values[c], bytes.data());
        record(bytes.data());
    });
}

int DropRowsOutOfTimeOrder(std::vector<Sample> &samples) {
    std::vector<Sample> kept;
    kept.reserve(samples.size());
    for (Sample &sample : samples)
        if (kept.empty() || sample.Time > kept.back().Time) kept.push_back(std::move(sample));
    const int dropped = static_cast<int>(samples.size() - kept.size());
    samples = std::move(kept);
    return dropped;
}

void ReportTimeGaps(const std::vector<Sample> &samples, std::vector<std::string> &warnings) {
    for (const TimeGap &gap : FindTimeGaps(samples)) {
        char text[160];
        std::snprintf(text, sizeof text, "%.1f s without data between lines %d and %d (bridged linearly)",
                      gap.Seconds, gap.LineBefore, gap.LineAfter);
        warnings.emplace_back(text);
    }
}

}  // namespace frd
