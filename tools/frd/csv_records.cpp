#include "csv_records.h"

#include <algorithm>

#include "csv_reader.h"
#include "failure.h"
#include "record_columns.h"

namespace frd {

namespace {

std::string At(int line, std::size_t column, const std::string &name) {
    return "line " + std::to_string(line) + ", column " + std::to_string(column + 1) + " (" + name + ")";
}

std::vector<const RecordColumn *> HeaderColumns(const std::vector<std::string> &names) {
    std::vector<const RecordColumn *> columns;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const RecordColumn *column = FindRecordColumn(names[i]);
        if (column == nullptr) throw Failure(At(1, i, names[i]) + ": unknown field");
        for (const RecordColumn *seen : columns)
            if (seen == column) throw Failure(At(1, i, names[i]) + ": the field is named twice");
        columns.push_back(column);
    }
    return columns;
}

}  // namespace

std::int64_t ReadCsvRecords(std::istream &in, const std::function<void(const unsigned char *)> &emit) {
    CsvReader reader(in);
    std::vector<std::string> cells;
    if (!reader.Next(cells) || (cells.size() == 1 && cells[0].empty()))
        throw Failure("the CSV is empty: its first line must name the columns");
    const std::vector<const RecordColumn *> columns = HeaderColumns(cells);
    unsigned char record[tarnwick::DataPointSize];
    std::int64_t records = 0;
    while (reader.Next(cells)) {
        if (cells.size() == 1 && cells[0].empty()) continue;
        const int line = reader.LineNumber();
        if (cells.size() != columns.size())
            throw Failure("line " + std::to_string(line) + " has " + std::to_string(cells.size()) +
                          " cells, the header names " + std::to_string(columns.size()));
        std::fill(record, record + sizeof record, 0);
        for (std::size_t c = 0; c < columns.size(); ++c)
            if (!ParseValue(*columns[c], cells[c], record))
                throw Failure(At(line, c, columns[c]->Name) + ": \"" + cells[c] + "\" is not a value of the field");
        emit(record);
        ++records;
    }
    return records;
}

}  // namespace frd
