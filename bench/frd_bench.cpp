// The frd program as a user runs it: dump of a full-size file (250,000
// records, the most the plug-in loads) and import of the 78-minute G1000 log.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kFolder = fs::temp_directory_path() / "frd-bench";

void Shell(const std::string &command, benchmark::State &state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError(("failed: " + command).c_str());
}

// 250,000 records of a real flight: the imported log, repeated.
fs::path FullSizeFile(benchmark::State &state) {
    const fs::path file = kFolder / "full.frd";
    if (fs::exists(file)) return file;
    fs::create_directories(kFolder);
    const fs::path imported = kFolder / "imported.frd";
    Shell(std::string("'") + FRD_PATH + "' import-g1000 '" + G1000_LOG_PATH + "' -o '" + imported.string() +
              "' >/dev/null 2>&1",
          state);
    std::ifstream in(imported, std::ios::binary);
    const std::vector<char> flight((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream out(file, std::ios::binary);
    const std::size_t total = 250000 * std::size_t{772};
    for (std::size_t written = 0; written < total && !flight.empty();) {
        const std::size_t piece = std::min(flight.size(), total - written);
        out.write(flight.data(), static_cast<std::streamsize>(piece));
        written += piece;
    }
    return file;
}

void BM_FrdDump250000Records(benchmark::State &state) {
    const fs::path file = FullSizeFile(state);
    const fs::path csv = kFolder / "full.csv";
    const std::string dump = std::string("'") + FRD_PATH + "' dump '" + file.string() + "'";
    Shell(dump + " > '" + csv.string() + "'", state);
    const auto bytes = static_cast<std::int64_t>(fs::file_size(csv));
    fs::remove(csv);
    for (auto _ : state) Shell(dump + " > /dev/null", state);
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["csv_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_FrdDump250000Records)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_FrdImportG1000Log78Minutes(benchmark::State &state) {
    fs::create_directories(kFolder);
    const std::string import = std::string("'") + FRD_PATH + "' import-g1000 '" + G1000_LOG_PATH + "' -o '" +
                               (kFolder / "log.frd").string() + "' >/dev/null 2>&1";
    for (auto _ : state) Shell(import, state);
}
BENCHMARK(BM_FrdImportG1000Log78Minutes)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
