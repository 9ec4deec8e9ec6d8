// Feeds arbitrary bytes to frd's readers of outside files: CSV for make, the
// G1000 data log and X-Plane's .fdr text. The first byte picks the reader.
// Bad input may only end in a Failure; everything read must stay in bounds.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "csv_records.h"
#include "failure.h"
#include "fdr_format.h"
#include "g1000_import.h"
#include "g1000_log.h"

namespace {

// Resamples short tracks whole; long ones are only measured.
constexpr std::size_t kMostResampledRows = 20000;

void Resample(const frd::Track &track) {
    frd::RequireReasonableLength(track);
    if (frd::CountResampledRows(track.Samples) > kMostResampledRows) return;
    std::size_t records = 0;
    frd::WriteTrackRecords(track, [&](const unsigned char *) { ++records; });
    if (records != frd::CountResampledRows(track.Samples)) __builtin_trap();
}

void ReadCsv(std::istream &in) {
    frd::ReadCsvRecords(in, [](const unsigned char *) {});
}

void ReadLog(std::istream &in) {
    std::vector<std::string> warnings;
    const frd::G1000Log log = frd::ReadG1000Log(in, warnings);
    for (const frd::LogRow &row : log.Rows)
        if (row.Cells.size() != log.Names.size()) __builtin_trap();
    Resample(frd::TrackFromG1000Log(log, warnings).Flight);
}

void ReadFdr(std::istream &in) {
    std::vector<std::string> warnings;
    const frd::FdrFile file = frd::ReadFdr(in, warnings);
    Resample(frd::TrackFromFdr(file, warnings));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0) return 0;
    std::istringstream in(std::string(reinterpret_cast<const char *>(data) + 1, size - 1));
    try {
        switch (data[0] % 3) {
            case 0: ReadCsv(in); break;
            case 1: ReadLog(in); break;
            default: ReadFdr(in); break;
        }
    } catch (const frd::Failure &) {
        // A clear refusal is the expected answer to bad input.
    }
    return 0;
}
