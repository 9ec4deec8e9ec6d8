// Writes the sample flight as a data file: make_sample_flight <path>.
#include <cstdio>

#include "sample_flight.h"

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.frd>\n", argv[0]);
        return 2;
    }
    const auto records = tarnwick_tools::MakeSampleFlight();
    if (!tarnwick_tools::WriteDataFile(argv[1], records)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("wrote %zu records (%.1f seconds of flight) to %s\n", records.size(), records.size() / 25.0, argv[1]);
    return 0;
}
