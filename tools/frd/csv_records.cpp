/*
 * Turns CSV rows into binary records, handing each to a callback as soon as it is complete. The
 * header is resolved to a list of columns first, and each row is then matched to that list by
 * position. A row is tried on a fast path and, if that declines it, split into cells and parsed
 * one by one, which is where errors get their line and column. Both paths fill the same record
 * buffer, so the callback must use or copy the bytes before it returns.
 */
#include "csv_records.h"

#include <algorithm>

#include "formats/csv_reader.h"
#include "failure.h"
#include "record_columns.h"
#include "track.h"

namespace tarnwick::frd {

namespace {

// The longest flight a file may hold: an input that never ends stops there.
constexpr std::int64_t kMostCsvRecords = static_cast<std::int64_t>(kMostTrackRecords);

// Column indices count from 0 but messages from 1: index 2 is reported as column 3.
std::string At(int line, std::size_t column, const std::string &name) {
    return "line " + std::to_string(line) + ", column " + std::to_string(column + 1) + " (" + name + ")";
}

std::vector<const RecordColumn *> HeaderColumns(const std::vector<std::string_view> &names, int line) {
    std::vector<const RecordColumn *> columns;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const RecordColumn *column = FindRecordColumn(names[i]);
        if (column == nullptr) throw Failure(At(line, i, std::string(names[i])) + ": unknown field");
        // Two names for one field would let the later cell silently overwrite the earlier, so a
        // repeat is refused.
        for (const RecordColumn *seen : columns)
            if (seen == column) throw Failure(At(line, i, std::string(names[i])) + ": the field is named twice");
        columns.push_back(column);
    }
    return columns;
}

}  // namespace

std::int64_t ReadCsvRecords(std::istream &in, const std::function<void(const unsigned char *)> &emit) {
    CsvReader reader(in);
    std::vector<std::string_view> cells;
    if (!reader.Next(cells) || (cells.size() == 1 && cells[0].empty()))
        throw Failure("the CSV is empty: its first line must name the columns");
    const std::vector<const RecordColumn *> columns = HeaderColumns(cells, reader.LineNumber());
    // Every row sets the same named fields: the others stay 0 from here.
    unsigned char record[tarnwick::DataPointSize] = {};
    std::int64_t records = 0;
    const PlainRowLayout layout = MakePlainRowLayout(columns);
    std::string_view text;
    while (reader.NextText(&text)) {
        // Most rows are numbers and commas alone: read in place, in one pass.
        if (records < kMostCsvRecords && ParsePlainRow(text, layout, record)) {
            emit(record);
            ++records;
            continue;
        }
        reader.Settle(&text);
        reader.Split(text, cells);
        // A blank line splits into one empty cell. Skipping it before the limit check lets a
        // full-length file end in blank lines.
        if (cells.size() == 1 && cells[0].empty()) continue;
        const int line = reader.LineNumber();
        if (cells.size() != columns.size())
            throw Failure("line " + std::to_string(line) + " has " + std::to_string(cells.size()) +
                          " cells, the header names " + std::to_string(columns.size()));
        if (records == kMostCsvRecords)
            throw Failure("line " + std::to_string(line) + ": more than " + std::to_string(kMostCsvRecords) +
                          " records, more than a flight file holds");
        // Sets each named field again, so nothing the fast path may have left in those fields
        // remains.
        for (std::size_t c = 0; c < columns.size(); ++c)
            if (!ParseValue(*columns[c], cells[c], record))
                throw Failure(At(line, c, columns[c]->Name) + ": \"" + std::string(cells[c]) +
                              "\" is not a value of the field");
        emit(record);
        ++records;
    }
    // A header alone is an error, thrown before the caller can commit an empty file.
    if (records == 0) throw Failure("the CSV has no rows after its header: no record to write");
    return records;
}

}  // namespace tarnwick::frd
