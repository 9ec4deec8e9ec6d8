#pragma once
// X-Plane's .fdr files of version 4, read and written: header keyword lines, DREF lines that
// each add a column, and rows that start with the time of day (older DATA
// rows of version 1 too).
#include <string>
#include <string_view>
#include <vector>

#include "flight/position_flight.h"

namespace tarnwick::frd {

// One DREF column's dataref and the record field it fills.
struct DrefField {
    const char *Dataref;      // with "[n]" for an element
    const char *Field;        // record column
    double RecordPerDataref;  // record value = dataref value x this
    Interpolation Kind;
};
extern const DrefField kDrefFields[];
extern const int kDrefFieldCount;
const DrefField *FindDrefField(std::string_view dataref);

// The version on line 2 of .fdr text, or 0 when it is not .fdr text.
int FdrVersion(std::string_view text);

// Throws Failure naming the line on what it cannot read.
PositionFlight ReadFdr4(std::string_view text, std::vector<std::string> &warnings);

std::string DescribeFdrFields();

// Writing version 4: the header (ACFT only when given; TIME 00:00:00 as the
// record holds no date) with a DREF line per written record field, and one
// row per record at `seconds` after the start.
std::string Fdr4HeaderText(const std::string &comment, const std::string &aircraft);
std::string Fdr4RowLine(const unsigned char *record, double seconds);

}  // namespace tarnwick::frd
