#pragma once
// The record's scalar values as named text columns, driven by the plug-in's
// record layout table: per-engine values as "Engine1.N1", other arrays as
// "NormalForce1", single fields by their name. Values are written as the
// shortest text that reads back to the same bits.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_point.h"

namespace tarnwick::frd {

struct RecordColumn {
    std::string Name;
    const tarnwick::DataPointField *Field;
    int Element;
    int Offset;  // byte offset of this value in the record
    int Size;    // bytes of the value
};

// Every scalar of the record, in byte order.
const std::vector<RecordColumn> &RecordColumns();
// The column of that name, or null.
const RecordColumn *FindRecordColumn(std::string_view name);

// Longest text FormatValue writes.
constexpr int kMaxValueText = 32;
// Writes the value of the column in the record as text; returns the end.
char *FormatValue(const RecordColumn &column, const unsigned char *record, char *out);
// Parses text into the column's bytes in the record; false when the text is
// not a number of the column's type or out of its range.
bool ParseValue(const RecordColumn &column, std::string_view text, unsigned char *record);

// The quick form of ParseValue for a whole CSV row of plain values, each
// followed by a comma, the last by the row's end, one per column: parses
// them into the record in one pass. False when the row is not that simple
// (blanks, quotes, a wrong count, a value out of range, a NaN whose bits only
// ParseValue keeps): ParseValue must then decide cell by cell.
// The columns are given as a PlainRowLayout, made once for all rows.
struct PlainCell {
    tarnwick::FieldType Type;
    int Offset;
};
using PlainRowLayout = std::vector<PlainCell>;
PlainRowLayout MakePlainRowLayout(const std::vector<const RecordColumn *> &columns);
bool ParsePlainRow(std::string_view row, const PlainRowLayout &layout, unsigned char *record);

// The value as a double (integers widen exactly).
double ReadValue(const RecordColumn &column, const unsigned char *record);
// Stores a double in the column's type (integers rounded and clamped).
void WriteValue(const RecordColumn &column, double value, unsigned char *record);

}  // namespace tarnwick::frd
