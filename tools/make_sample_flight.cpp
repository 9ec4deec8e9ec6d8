// Writes the sample flight (a circuit flown by a twin) as a data file.
#include <cstdio>
#include <cstring>

#include "data/safe_output.h"
#include "common/sample_flight.h"

namespace {

// The stream is a parameter because requested help goes to standard output, while the reminder
// after a wrong call goes to standard error.
void PrintUsage(std::FILE *to) {
    std::fprintf(to,
                 "usage: make_sample_flight OUTPUT.frd\n"
                 "Writes the sample flight, a circuit flown by a twin-engine aircraft from take-off to\n"
                 "touchdown, 25 records a second. The file is written beside OUTPUT and renamed into place.\n");
}

}  // namespace

int main(int argc, char **argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        PrintUsage(stdout);
        return 0;
    }
    // The count is tested first, so argv[1] is read only when it exists. A name starting with a
    // hyphen is taken for an option; such a file can be given as ./-name.
    if (argc != 2 || argv[1][0] == '-' || argv[1][0] == '\0') {
        if (argc == 2 && argv[1][0] == '-')
            std::fprintf(stderr, "make_sample_flight: unknown option %s\n", argv[1]);
        else
            std::fprintf(stderr, "make_sample_flight: expected one output file name\n");
        PrintUsage(stderr);
        return 2;
    }
    const auto records = tarnwick::tools::MakeSampleFlight();
    tarnwick::RemoveTemporaryFilesOnSignals();
    std::string why;
    // A failed write exits with 1 and the reason in `why`, distinct from 2 for a wrong call.
    if (!tarnwick::tools::WriteDataFile(argv[1], records, &why)) {
        std::fprintf(stderr, "make_sample_flight: %s\n", why.c_str());
        return 1;
    }
    std::printf("wrote %zu records (%.1f seconds of flight) to %s\n", records.size(), records.size() / 25.0, argv[1]);
    return 0;
}
