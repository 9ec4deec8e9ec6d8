// The frd program as a user runs it: dump of a full-size file (250,000
// records, the most the plug-in loads), import of the 78-minute G1000 log,
// import of a 5-hour IGC flight and of a 100,000-point GPX track, and the
// import of the shared IGC flight beside writing its bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <sched.h>
#include <sys/resource.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// A glider's flight: thermals circled and glides between them, one fix a
// second for 5 hours.
fs::path FiveHourIgc() {
    const fs::path file = kFolder / "five-hours.igc";
    if (fs::exists(file)) return file;
    fs::create_directories(kFolder);
    std::ofstream out(file);
    out << "AXXX001\nHFDTEDATE:020911,01\nI033638FXA3941ENL4246TAS\n";
    double lat = 53.5, lon = 20.4, heading = 0.0, height = 1200.0;
    for (int s = 0; s < 5 * 3600; ++s) {
        const bool circling = (s / 300) % 2 == 0;
        heading += circling ? 0.2 : 0.0;
        height += circling ? 1.5 : -1.0;
        lat += 25.0 * std::cos(heading) / 111000.0;
        lon += 25.0 * std::sin(heading) / 66000.0;
        const int t = 36000 + s;
        char line[96];
        std::snprintf(line, sizeof line, "B%02d%02d%02d%02d%05dN%03d%05dEA%05d%05d%03d%03d%05d\n", t / 3600 % 24,
                      t / 60 % 60, t % 60, static_cast<int>(lat), static_cast<int>((lat - std::floor(lat)) * 60000),
                      static_cast<int>(lon), static_cast<int>((lon - std::floor(lon)) * 60000),
                      static_cast<int>(height), static_cast<int>(height) + 30, 10, 0, 9000);
        out << line;
    }
    return file;
}

// A track of 100,000 points from a logger recording ten a second: circuits
// of a light aircraft.
fs::path HundredThousandPointGpx() {
    const fs::path file = kFolder / "points.gpx";
    if (fs::exists(file)) return file;
    fs::create_directories(kFolder);
    std::ofstream out(file);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"bench\" "
           "xmlns=\"http://www.topografix.com/GPX/1/1\">\n<trk><trkseg>\n";
    double lat = 51.9, lon = -2.1, heading = 0.0;
    for (int i = 0; i < 100000; ++i) {
        heading += (i / 600) % 2 == 0 ? 0.0 : 0.005;
        lat += 6.0 * std::cos(heading) / 111000.0;
        lon += 6.0 * std::sin(heading) / 69000.0;
        const int tenths = i, seconds = 50000 + tenths / 10;
        char line[160];
        std::snprintf(
            line, sizeof line,
            "<trkpt lat=\"%.7f\" lon=\"%.7f\"><ele>%.1f</ele><time>2021-06-23T%02d:%02d:%02d.%dZ</time></trkpt>\n", lat,
            lon, 300.0 + 50.0 * std::sin(i / 3000.0), seconds / 3600, seconds / 60 % 60, seconds % 60, tenths % 10);
        out << line;
    }
    out << "</trkseg></trk></gpx>\n";
    return file;
}

void ImportInto(benchmark::State &state, const fs::path &input) {
    const fs::path out = kFolder / "import-out";
    fs::create_directories(out);
    const std::string import =
        std::string("'") + FRD_PATH + "' import '" + input.string() + "' -o '" + out.string() + "' >/dev/null 2>&1";
    for (auto _ : state) Shell(import, state);
    fs::remove_all(out);
}

void BM_FrdImportIgc5Hours(benchmark::State &state) { ImportInto(state, FiveHourIgc()); }
BENCHMARK(BM_FrdImportIgc5Hours)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_FrdImportGpx100000Points(benchmark::State &state) { ImportInto(state, HundredThousandPointGpx()); }
BENCHMARK(BM_FrdImportGpx100000Points)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
// The reading half of `frd make` at its simplest: every cell of the CSV
// parsed with std::from_chars and nothing else (no records, no checks).
// Processor seconds: of this process, and of the programs it ran and waited for.
double OwnSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
double ChildrenSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval &t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double PlainParseSeconds(const fs::path &csv, double *checksum) {
    const double start = OwnSeconds();
    std::ifstream in(csv, std::ios::binary);
    std::string text(static_cast<std::size_t>(fs::file_size(csv)), '\0');
    in.read(&text[0], static_cast<std::streamsize>(text.size()));
    const char *at = text.data() + text.find('\n') + 1;  // after the header
    const char *end = text.data() + text.size();
    double sum = 0.0;
    while (at < end) {
        double value = 0.0;
        const auto result = std::from_chars(at, end, value);
        sum += value;
        at = result.ptr + 1;  // past the comma or the line break
    }
    *checksum = sum;
    return OwnSeconds() - start;
}

// frd make (the whole program: reading, checking, making records, writing
// them out) beside the plain parse of the same CSV, in the same run.
void BM_FrdMakeBesidePlainFromChars(benchmark::State &state) {
    const fs::path csv = kFolder / "make.csv";
    const fs::path source = FullSizeFile(state);
    Shell(std::string("'") + FRD_PATH + "' dump '" + source.string() + "' --to 50000 > '" + csv.string() + "'", state);
    const std::string make = std::string("exec '") + FRD_PATH + "' make '" + csv.string() + "' -o - > /dev/null 2>&1";
    // Processor time (the shell that starts frd included), the fastest of
    // each, taken in turns: a machine shared with other work slows one or
    // the other now and then.
    // Both on one processor (frd inherits it): they then share its load alike.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);
    double makeSeconds = 1e9, plainSeconds = 1e9, checksum = 0.0;
    for (auto _ : state) {
        const double start = ChildrenSeconds();
        Shell(make, state);
        makeSeconds = std::min(makeSeconds, ChildrenSeconds() - start);
        plainSeconds = std::min(plainSeconds, PlainParseSeconds(csv, &checksum));
    }
    cpu_set_t all;
    CPU_ZERO(&all);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) CPU_SET(cpu, &all);
    sched_setaffinity(0, sizeof all, &all);
    benchmark::DoNotOptimize(checksum);
    state.counters["make_ms"] = makeSeconds * 1e3;
    state.counters["from_chars_ms"] = plainSeconds * 1e3;
    state.counters["make_per_from_chars"] = makeSeconds / plainSeconds;
    state.counters["csv_MB"] = static_cast<double>(fs::file_size(csv)) / 1e6;
}
BENCHMARK(BM_FrdMakeBesidePlainFromChars)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// The most memory an import takes beside the file it writes: the process's
// peak resident size against the output's size.
void BM_FrdImportMemoryBesideItsOutput(benchmark::State &state) {
    fs::create_directories(kFolder);
    const fs::path output = kFolder / "memory.frd", report = kFolder / "memory.txt";
    const std::string import = "/usr/bin/time -f %M -o '" + report.string() + "' '" + FRD_PATH + "' import-g1000 '" +
                               G1000_LOG_PATH + "' -o '" + output.string() + "' --force >/dev/null 2>&1";
    double peakKilobytes = 0.0;
    for (auto _ : state) {
        Shell(import, state);
        std::ifstream in(report);
        in >> peakKilobytes;
    }
    const double outputBytes = static_cast<double>(fs::file_size(output));
    state.counters["peak_MB"] = peakKilobytes * 1024.0 / 1e6;
    state.counters["output_MB"] = outputBytes / 1e6;
    state.counters["peak_per_output"] = peakKilobytes * 1024.0 / outputBytes;
}
BENCHMARK(BM_FrdImportMemoryBesideItsOutput)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Wall-clock seconds.
double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// The floor of an import: writing its output's bytes to a new file, as frd
// writes them (a file beside the target, in blocks of a megabyte, then put
// in its place).
double WriteSeconds(const std::vector<char> &bytes, const fs::path &target) {
    const fs::path beside = target.string() + ".part";
    const double start = Now();
    std::FILE *file = std::fopen(beside.c_str(), "wb");
    if (file == nullptr) return 0.0;
    for (std::size_t at = 0; at < bytes.size(); at += std::size_t{1} << 20)
        std::fwrite(bytes.data() + at, 1, std::min(bytes.size() - at, std::size_t{1} << 20), file);
    std::fclose(file);
    fs::rename(beside, target);
    return Now() - start;
}

// frd import of the shared IGC flight (4.3 hours of records) to a RAM disk,
// beside writing the same bytes there in the same run: the fastest of each,
// taken in turns, and their ratio.
void BM_FrdImportSharedIgcBesideWritingItsBytes(benchmark::State &state) {
    const fs::path ram = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") / "frd-bench" : kFolder;
    fs::create_directories(ram);
    const fs::path imported = ram / "igc.frd", written = ram / "bytes.frd";
    const std::string import = std::string("exec '") + FRD_PATH + "' import '" + SHARED_IGC_PATH + "' -o '" +
                               imported.string() + "' --force >/dev/null 2>&1";
    Shell(import, state);
    std::ifstream in(imported, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    double importSeconds = 1e9, writeSeconds = 1e9;
    for (auto _ : state) {
        const double start = Now();
        Shell(import, state);
        importSeconds = std::min(importSeconds, Now() - start);
        fs::remove(written);
        writeSeconds = std::min(writeSeconds, WriteSeconds(bytes, written));
    }
    fs::remove_all(ram);
    state.counters["import_ms"] = importSeconds * 1e3;
    state.counters["write_ms"] = writeSeconds * 1e3;
    state.counters["import_per_write"] = importSeconds / writeSeconds;
    state.counters["output_MB"] = static_cast<double>(bytes.size()) / 1e6;
    state.counters["on_ram_disk"] = ram != kFolder ? 1 : 0;
}
BENCHMARK(BM_FrdImportSharedIgcBesideWritingItsBytes)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// The attitude estimate's cost per fix at 1 and at 50 fixes a second: the
// same track, one flown for ten minutes at each rate.
fs::path CirclingCsv(int rate) {
    const fs::path file = kFolder / ("circling-" + std::to_string(rate) + ".csv");
    if (fs::exists(file)) return file;
    fs::create_directories(kFolder);
    std::ofstream out(file);
    out << "time,lat,lon,alt (ft)\n";
    double lat = 47.0, lon = 8.0, heading = 0.0;
    for (int i = 0; i < 600 * rate; ++i) {
        const double t = static_cast<double>(i) / rate;
        heading += (static_cast<int>(t) / 120) % 2 == 0 ? 0.02 / rate : 0.0;
        lat += 60.0 * std::cos(heading) / 111195.0 / rate;
        lon += 60.0 * std::sin(heading) / 75000.0 / rate;
        char line[96];
        std::snprintf(line, sizeof line, "%.3f,%.8f,%.8f,%.1f\n", 1600000000.0 + t, lat, lon,
                      3000.0 + 100.0 * std::sin(t / 60.0));
        out << line;
    }
    return file;
}

void BM_FrdImportTrackAtRate(benchmark::State &state) {
    const int rate = static_cast<int>(state.range(0));
    const fs::path input = CirclingCsv(rate);
    const std::string import = std::string("exec '") + FRD_PATH + "' import '" + input.string() + "' -o '" +
                               (kFolder / "circling.frd").string() + "' --force >/dev/null 2>&1";
    for (auto _ : state) Shell(import, state);
    state.counters["fixes"] = 600.0 * rate;
}
BENCHMARK(BM_FrdImportTrackAtRate)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
