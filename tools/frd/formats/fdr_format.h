#pragma once
// X-Plane's flight-data-recorder text files (.fdr, version 1): a byte-order
// line, the version line, header lines, then DATA rows of 118 numbers.
#include <istream>
#include <string>
#include <vector>

#include "track.h"

namespace tarnwick::frd {

constexpr int kFdrColumns = 118;

// One .fdr column and the record field it holds, both ways.
struct FdrColumn {
    int Column;         // 1-based
    const char *Field;  // record column; '#' is the engine number (columns Column .. Column + 3)
    double Scale;       // fdr value = record value x Scale
    Interpolation Kind;
};
extern const FdrColumn kFdrColumnTable[];
extern const int kFdrColumnTableCount;

struct FdrHeader {
    std::string Keyword;
    std::vector<std::string> Values;
};

struct FdrFile {
    std::vector<FdrHeader> Headers;
    std::vector<Sample> Rows;  // time (column 1) and all 118 columns as values
};

// Reads a whole file; throws Failure naming the line on anything it cannot
// read.
FdrFile ReadFdr(std::istream &in, std::vector<std::string> &warnings);

// The record columns of an .fdr file's rows, as a track of 25 records a
// second. Bad values are refused or, `lenient`, replaced (see
// CheckPhysicalValues); rows out of time order are dropped with a warning,
// up to 1 % of them.
Track TrackFromFdr(const FdrFile &file, std::vector<std::string> &warnings, bool lenient = false);

// The nearest detent of the plug-in's flap table to a flap handle ratio.
double FlapDetentFromRatio(double ratio);

// The 118 numbers of one DATA row for a record at time t.
void FdrRowFromRecord(const unsigned char *record, double t, double row[kFdrColumns]);
// The header lines before the rows.
std::string FdrHeaderText(const std::string &comment, const std::string &aircraft);
// "DATA," and the row's numbers, each in its shortest exact text.
std::string FdrDataLine(const double row[kFdrColumns]);

}  // namespace tarnwick::frd
