// frd info: what a data file holds.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "commands.h"
#include "common/progress.h"
#include "record_columns.h"

namespace tarnwick::frd {

using tarnwick::tools::Progress;

namespace {

// The limits start at the opposite infinities, so the first value that is not NaN replaces both. A
// column of NaNs alone keeps them crossed, which is why RunInfo tests for that case before
// printing.
struct ColumnStats {
    double Minimum = std::numeric_limits<double>::infinity();
    double Maximum = -std::numeric_limits<double>::infinity();
    std::int64_t Changes = 0, NaNs = 0, Infinities = 0;
};

// Adds one record's value to the column's statistics. NaN is counted but kept out of the limits;
// an infinite value is counted and also becomes a limit.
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
    // Compares stored bytes, not numbers: a NaN repeated with the same bits is no change, while
    // 0.0 followed by -0.0 is one. The first record has no predecessor, so n records give at most
    // n - 1 changes.
    if (previous != nullptr && std::memcmp(record + column.Offset, previous + column.Offset, size) != 0) ++s.Changes;
}

// A value as the column's own type writes it.
std::string ValueText(const RecordColumn &column, double value) {
    // An integer type has no infinity to write, so a limit that is still infinite there is shown
    // as a dash.
    if (std::isinf(value) && column.Field->Type != tarnwick::FieldType::Double &&
        column.Field->Type != tarnwick::FieldType::Float)
        return "-";
    // The value goes through a zeroed scratch record because FormatValue reads from a record, at
    // the column's own offset. Its result is the text's length, so no terminator is needed.
    unsigned char record[kRecordSize] = {};
    WriteValue(column, value, record);
    char text[kMaxValueText];
    return std::string(text, FormatValue(column, record, text));
}

// The lookups are dereferenced directly: these three names must stay fields of the record.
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
    // An empty `first` means that no record has been seen yet; `last` has its full size from the
    // start because it is copied into.
    std::vector<unsigned char> first, last(kRecordSize);
    Progress progress("reading " + path, file.Records());
    // For an empty file the range is 0 to -1, so the visitor is never called.
    ForEachChunk(file, {0, file.Records() - 1}, [&](const unsigned char *chunk, std::int64_t count, std::int64_t at) {
        for (std::int64_t i = 0; i < count; ++i) {
            const unsigned char *record = chunk + i * kRecordSize;
            // The chunk buffer is reused, so the record before a chunk's first one survives only
            // in `last`. With chunks of 4 records, record 4 arrives as i = 0, at = 4 and is
            // compared with the copy of record 3.
            const unsigned char *previous = at + i == 0 ? nullptr : (i == 0 ? last.data() : record - kRecordSize);
            for (std::size_t c = 0; c < columns.size(); ++c) Account(columns[c], record, previous, stats[c]);
        }
        if (first.empty()) first.assign(chunk, chunk + kRecordSize);
        // Must follow the loop, which still needs the previous chunk's last record.
        std::memcpy(last.data(), chunk + (count - 1) * kRecordSize, kRecordSize);
        progress.Update(at + count);
    });

    std::printf("file      %s\nrecords   %lld\ntrailing  %lld bytes after the last whole record\n", path.c_str(),
                static_cast<long long>(file.Records()), static_cast<long long>(file.TrailingBytes()));
    std::printf("duration  %.2f s at %d records a second\n", static_cast<double>(file.Records()) / kRecordsPerSecond,
                kRecordsPerSecond);
    // Without records `first` is still empty and there is no position to print.
    if (file.Records() == 0) return 0;
    PrintPosition("first", first.data());
    PrintPosition("last", last.data());
    std::printf("%-26s %24s %24s %9s %9s %9s\n", "field", "minimum", "maximum", "changes", "nan", "infinite");
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const ColumnStats &s = stats[c];
        // False when the column held nothing but NaN; its limits were then never set.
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
    "a second, the first and last position, and per field its minimum, maximum, how many records\n"
    "change it and how many NaN and infinite values it holds.\n",
    {},
    RunInfo,
    nullptr,
    {}};

}  // namespace tarnwick::frd
