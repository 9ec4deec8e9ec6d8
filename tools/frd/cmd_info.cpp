// frd info: what a data file holds.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "base/conversions.h"
#include "commands.h"
#include "common/progress.h"
#include "record_columns.h"

namespace tarnwick::frd {

using tarnwick::tools::Progress;

namespace {

struct ColumnStats {
    double Minimum = std::numeric_limits<double>::infinity();
    double Maximum = -std::numeric_limits<double>::infinity();
    std::int64_t Changes = 0, NaNs = 0, Infinities = 0;
};

void Account(const RecordColumn &column, const unsigned char *record, const unsigned char *previous, ColumnStats &s) {
    const double value = ReadValue(column, record);
    if (std::isnan(value)) {
        ++s.NaNs;
    } else {
        if (std::isinf(value)) ++s.Infinities;
        s.Minimum = std::min(s.Minimum, value);
        s.Maximum = std::max(s.Maximum, value);
    }
    const int size = tarnwick::FieldTypeSize(column.Field->Type);
    if (previous != nullptr && std::memcmp(record + column.Offset, previous + column.Offset, size) != 0) ++s.Changes;
}

// A value as the column's own type writes it.
std::string ValueText(const RecordColumn &column, double value) {
    if (std::isinf(value) && column.Field->Type != tarnwick::FieldType::Double &&
        column.Field->Type != tarnwick::FieldType::Float)
        return "-";
    unsigned char record[kRecordSize] = {};
    WriteValue(column, value, record);
    char text[kMaxValueText];
    return std::string(text, FormatValue(column, record, text));
}

void PrintPosition(const char *label, const unsigned char *record) {
    std::printf("%-9s latitude %s, longitude %s, altitude %s ft\n", label,
                ValueText(*FindRecordColumn("Latitude"), ReadValue(*FindRecordColumn("Latitude"), record)).c_str(),
                ValueText(*FindRecordColumn("Longitude"), ReadValue(*FindRecordColumn("Longitude"), record)).c_str(),
                ValueText(*FindRecordColumn("Altitude"), ReadValue(*FindRecordColumn("Altitude"), record)).c_str());
}

}  // namespace

int RunInfo(Arguments &args) {
    const std::string path = args.Positional("FILE");
    args.Finish();
    RecordFileReader file(path);
    const std::vector<RecordColumn> &columns = RecordColumns();
    std::vector<ColumnStats> stats(columns.size());
    std::vector<unsigned char> first, last(kRecordSize);
    std::vector<tarnwick::GroundFix> fixes;
    Progress progress("reading " + path, file.Records());
    ForEachChunk(file, {0, file.Records() - 1}, [&](const unsigned char *chunk, std::int64_t count, std::int64_t at) {
        for (std::int64_t i = 0; i < count; ++i) {
            const unsigned char *record = chunk + i * kRecordSize;
            const unsigned char *previous = at + i == 0 ? nullptr : (i == 0 ? last.data() : record - kRecordSize);
            for (std::size_t c = 0; c < columns.size(); ++c) Account(columns[c], record, previous, stats[c]);
            fixes.push_back(tarnwick::ReadGroundFix(record));
        }
        if (first.empty()) first.assign(chunk, chunk + kRecordSize);
        std::memcpy(last.data(), chunk + (count - 1) * kRecordSize, kRecordSize);
        progress.Update(at + count);
    });

    std::printf("file      %s\nrecords   %lld\ntrailing  %lld bytes after the last whole record\n", path.c_str(),
                static_cast<long long>(file.Records()), static_cast<long long>(file.TrailingBytes()));
    std::printf("duration  %.2f s at %d records a second\n", static_cast<double>(file.Records()) / kRecordsPerSecond,
                kRecordsPerSecond);
    if (file.Records() == 0) return 0;
    PrintPosition("first", first.data());
    PrintPosition("last", last.data());
    std::printf("ground    %s\n", GroundReport(fixes).c_str());
    std::printf("%-26s %24s %24s %9s %9s %9s\n", "field", "minimum", "maximum", "changes", "nan", "infinite");
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const ColumnStats &s = stats[c];
        const bool any = s.NaNs < file.Records();
        std::printf("%-26s %24s %24s %9lld %9lld %9lld\n", columns[c].Name.c_str(),
                    any ? ValueText(columns[c], s.Minimum).c_str() : "-",
                    any ? ValueText(columns[c], s.Maximum).c_str() : "-", static_cast<long long>(s.Changes),
                    static_cast<long long>(s.NaNs), static_cast<long long>(s.Infinities));
    }
    return 0;
}

const Command kInfoCommand = {
    "info",
    "what a data file holds",
    "usage: frd info FILE\n"
    "Prints the number of records, the bytes after the last whole record, the duration at 25 records\n"
    "a second, the first and last position, its ground (whether it holds heights above the ground,\n"
    "and its ground stretches, held or found where it is low and slow), and per field its minimum,\n"
    "maximum, how many records change it and how many NaN and infinite values it holds.\n",
    {},
    RunInfo,
    nullptr,
    {}};

}  // namespace tarnwick::frd

namespace tarnwick::frd {

std::string GroundReport(const std::vector<tarnwick::GroundFix> &fixes) {
    constexpr std::size_t kListed = 5;
    const tarnwick::RecordedGround ground = tarnwick::FindRecordedGround(fixes);
    std::string text = ground.HoldsHeights ? "heights above the ground held (AltitudeAgl); "
                                           : "no heights above the ground held; ";
    if (ground.Stretches.empty())
        return text + "no ground stretch found: near the ground the altitude plays as recorded";
    text += std::to_string(ground.Stretches.size()) +
            (ground.Stretches.size() == 1 ? " ground stretch" : " ground stretches") +
            (ground.HoldsHeights ? ": " : " found (low and slow): ");
    for (std::size_t i = 0; i < ground.Stretches.size() && i < kListed; ++i) {
        const tarnwick::GroundStretch &stretch = ground.Stretches[i];
        char part[96];
        std::snprintf(part, sizeof part, "%sdata points %d to %d at %.0f ft", i == 0 ? "" : ", ", stretch.First + 1,
                      stretch.Last + 1, stretch.GroundMetres / tarnwick::MetresPerFoot);
        text += part;
    }
    if (ground.Stretches.size() > kListed)
        text += " and " + std::to_string(ground.Stretches.size() - kListed) + " more";
    return text;
}

}  // namespace tarnwick::frd
