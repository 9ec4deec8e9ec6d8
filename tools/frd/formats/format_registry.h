#pragma once
// The formats frd import reads: telling them apart by content (and by name
// where the content does not tell), and reading any of them into tracks.
#include <string>
#include <vector>

#include "formats/import_options.h"
#include "track.h"

namespace tarnwick::frd {

// One flight of an input, ready to be written.
struct ImportedFlight {
    Track Flight;
    std::string Estimated;                // what was estimated, in words ("" when nothing)
    int Number = 1, Part = 1, Parts = 1;  // flight of the file; part of the flight
};

struct ImportedFile {
    std::string Format;  // "igc", "gpx", ...
    std::vector<ImportedFlight> Flights;
};

// The format names --format takes, and the same as one text ("igc, gpx, ...").
const std::vector<std::string> &ImportFormats();
std::string FormatNames();

// The format of `bytes` (unpacked) with file name `name`; throws Failure
// when neither content nor name tells.
std::string DetectFormat(const std::string &bytes, const std::string &name);

// Reads the file at `path` ("-": standard input); throws Failure with one
// line on any fault. With options.MaxRecords a longer flight comes in parts
// of at most that many records.
ImportedFile ImportFile(const std::string &path, const ImportOptions &options, std::vector<std::string> &warnings);
// The same from bytes already read (the fuzzer's way in).
ImportedFile ImportBytes(std::string bytes, const std::string &name, const ImportOptions &options,
                         std::vector<std::string> &warnings);

// Per format, which field comes from where and in which unit, for --help;
// and which formats this build cannot read.
std::string DescribeImportFormats();

}  // namespace tarnwick::frd
