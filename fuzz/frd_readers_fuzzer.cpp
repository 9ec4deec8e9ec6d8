// Feeds arbitrary bytes to frd's readers of outside files: CSV for make, the
// G1000 data log, X-Plane's .fdr text, and every format frd import reads
// (IGC, GPX, KML/KMZ, .fdr version 4, readsb traces plain and gzipped, CSV
// tracks), by name and by content. The first byte picks the reader.
// Bad input may only end in a Failure; everything read must stay in bounds.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "csv_records.h"
#include "failure.h"
#include "formats/fdr_format.h"
#include "formats/format_registry.h"
#include "formats/g1000_import.h"
#include "formats/g1000_log.h"

namespace {

// Resamples short tracks whole; long ones are only measured.
constexpr std::size_t kMostResampledRows = 20000;

void Resample(const tarnwick::frd::Track &track) {
    tarnwick::frd::RequireReasonableLength(track);
    if (tarnwick::frd::CountResampledRows(track.Samples) > kMostResampledRows) return;
    std::size_t records = 0;
    tarnwick::frd::WriteTrackRecords(track, [&](const unsigned char *, std::size_t count) { records += count; });
    if (records != tarnwick::frd::CountResampledRows(track.Samples)) __builtin_trap();
}

void ReadCsv(std::istream &in) {
    tarnwick::frd::ReadCsvRecords(in, [](const unsigned char *) {});
}

void ReadLog(std::istream &in) {
    std::vector<std::string> warnings;
    const tarnwick::frd::G1000Log log = tarnwick::frd::ReadG1000Log(in, warnings);
    for (const tarnwick::frd::LogRow &row : log.Rows)
        if (row.Cells.size() != log.Names.size()) __builtin_trap();
    Resample(tarnwick::frd::TrackFromG1000Log(log, warnings).Flight);
}

void ReadFdr(std::istream &in) {
    std::vector<std::string> warnings;
    const tarnwick::frd::FdrFile file = tarnwick::frd::ReadFdr(in, warnings);
    Resample(tarnwick::frd::TrackFromFdr(file, warnings));
}

// The names an input can come by: the extension picks the reader where the
// content does not, and .gz and .kmz are unpacked.
const char *const kImportNames[] = {"in.igc",  "in.gpx",     "in.kml", "in.kmz", "in.fdr",
                                    "in.json", "in.json.gz", "in.csv", "in"};
constexpr int kImportNameCount = sizeof kImportNames / sizeof kImportNames[0];

void Import(const std::uint8_t *data, std::size_t size, int pick) {
    tarnwick::frd::ImportOptions options;
    options.Estimate = (pick & 1) == 0;
    options.Date = "2021-06-23";
    std::vector<std::string> warnings;
    const tarnwick::frd::ImportedFile file =
        tarnwick::frd::ImportBytes(std::string(reinterpret_cast<const char *>(data), size),
                                   kImportNames[pick % kImportNameCount], options, warnings);
    for (const tarnwick::frd::ImportedFlight &flight : file.Flights) Resample(flight.Flight);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0) return 0;
    std::istringstream in(std::string(reinterpret_cast<const char *>(data) + 1, size - 1));
    try {
        switch (data[0] % 4) {
        case 0: ReadCsv(in); break;
        case 1: ReadLog(in); break;
        case 2: ReadFdr(in); break;
        default: Import(data + 1, size - 1, data[0] / 4); break;
        }
    } catch (const tarnwick::frd::Failure &) {
        // A clear refusal is the expected answer to bad input.
    } catch (const tarnwick::frd::UsageError &) {
        // So is a mapping of columns that does not make sense.
    }
    return 0;
}
