// Fuzzes the data file path: arbitrary bytes saved as a data file go through
// the plug-in's own load, decoding, conversion, simulator writer and data
// window texts, at positions, aircraft limits and simulator versions taken
// from the input, and are saved again as a segment. The host is the null
// host, whose calls cost nothing. Any crash, leak, sanitizer report, a number
// written that is not finite, or a wrong record count ends the run.
#include <fuzzer/FuzzedDataProvider.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/data_file_store.h"
#include "host/host_facts.h"
#include "null_host.h"
#include "playback/data_point_decoder.h"
#include "playback/playback_controller.h"
#include "ui/control_window.h"

namespace {

void Require(bool condition, const char *what) {
    if (condition) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

void RequireFinite(double value) { Require(std::isfinite(value), "a number written into the simulator is finite"); }

std::string TemporaryPath(const char *suffix) {
    return "/tmp/tarnwick-data-fuzz-" + std::to_string(getpid()) + suffix;
}

void StartOnce() {
    static bool started = false;
    if (started) return;
    started = true;
    StartPluginInNullHost();
    tarnwick::WindowsCreated = 1;
    NullHostNumberWritten = RequireFinite;
}

bool WriteWholeFile(const std::string &path, const std::vector<std::uint8_t> &bytes) {
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = bytes.empty() || std::fwrite(bytes.data(), bytes.size(), 1, file) == 1;
    return std::fclose(file) == 0 && written;
}

// Limits of the aircraft: ordinary, zero, tiny, huge, negative or not a number.
float AircraftLimit(FuzzedDataProvider &input) {
    const float choices[] = {30.0f, 0.0f, 1e-30f, 1e30f, -20.0f, NAN, INFINITY};
    return choices[input.ConsumeIntegralInRange<int>(0, sizeof choices / sizeof choices[0] - 1)];
}

void SetHostFacts(FuzzedDataProvider &input) {
    const int versions[] = {650, 750, 800, 1000, 11550, 12000};
    tarnwick::XPlaneVersion = versions[input.ConsumeIntegralInRange<int>(0, 5)];
    for (float &limit : tarnwick::InitialAircraftValues) limit = AircraftLimit(input);
}

// Plays a few steps from positions the input picks, as the transport does.
void Play(FuzzedDataProvider &input) {
    const int steps = input.ConsumeIntegralInRange<int>(1, 8);
    for (int i = 0; i < steps; ++i) {
        const int position = input.ConsumeIntegralInRange<int>(-2, tarnwick::LastRecord + 2);
        tarnwick::CurrentPoint = position;
        tarnwick::CurrentRecord = input.ConsumeBool() ? position : position - 1;
        tarnwick::Forward = input.ConsumeBool() ? 1 : 0;
        if (input.ConsumeBool()) {
            tarnwick::Running = 1;
            tarnwick::PlaybackTick();
        } else {
            tarnwick::LoadCurrentDataPoint();
            tarnwick::ApplyCurrentDataPoint();
        }
        Require(tarnwick::LastRecord < 0 || (tarnwick::CurrentRecord >= 0 && tarnwick::CurrentRecord <= tarnwick::LastRecord),
                "the decoded record lies inside the file");
    }
    tarnwick::Running = 0;
}

// Saves a segment the input marks and checks it holds the loaded records.
void SaveSegment(FuzzedDataProvider &input, const std::vector<std::uint8_t> &file) {
    tarnwick::SegmentStart = input.ConsumeIntegralInRange<int>(-1, tarnwick::LastRecord + 3);
    tarnwick::SegmentEnd = input.ConsumeIntegralInRange<int>(-1, tarnwick::LastRecord + 3);
    const std::string path = TemporaryPath(".xtd");
    Require(tarnwick::SaveSegmentFile(path.c_str(), tarnwick::SegmentStart, tarnwick::SegmentEnd) ==
                tarnwick::SaveResult::Saved,
            "a segment of a loaded file saves");
    std::FILE *saved = std::fopen(path.c_str(), "rb");
    Require(saved != nullptr, "the segment file exists");
    std::vector<std::uint8_t> bytes(file.size() + 1);
    const std::size_t length = std::fread(bytes.data(), 1, bytes.size(), saved);
    std::fclose(saved);
    std::remove(path.c_str());
    Require(length % tarnwick::DataPointSize == 0 && length <= file.size(), "the segment is whole records");
    const long first = std::max(tarnwick::SegmentStart - 1, 0);
    Require(length == 0 || std::equal(bytes.begin(), bytes.begin() + static_cast<long>(length),
                                      file.begin() + first * tarnwick::DataPointSize),
            "the segment holds the loaded records unchanged");
}

// The file's bytes: the input's own bytes as they are, or, so that short
// inputs make whole records too, a number of records and a trailing piece
// filled with the input's bytes over and over.
std::vector<std::uint8_t> DataFileBytes(FuzzedDataProvider &input) {
    if (input.ConsumeBool()) return input.ConsumeRemainingBytes<std::uint8_t>();
    const int records = input.ConsumeIntegralInRange<int>(0, 12);
    const int tail = input.ConsumeBool() ? input.ConsumeIntegralInRange<int>(1, tarnwick::DataPointSize - 1) : 0;
    const std::vector<std::uint8_t> pattern = input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange<int>(0, 4096));
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(records) * tarnwick::DataPointSize + tail);
    for (std::size_t i = 0; i < bytes.size() && !pattern.empty(); ++i) bytes[i] = pattern[i % pattern.size()];
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    StartOnce();
    FuzzedDataProvider input(data, size);
    SetHostFacts(input);
    const std::vector<std::uint8_t> file = DataFileBytes(input);
    const std::string path = TemporaryPath(".frd");
    Require(WriteWholeFile(path, file), "the input is written as a data file");
    Require(tarnwick::OpenDataFile(path.c_str()) == tarnwick::LoadResult::Loaded, "a readable file loads");
    Require(tarnwick::LastRecord == static_cast<int>(file.size() / tarnwick::DataPointSize) - 1,
            "every whole record is loaded");
    Play(input);
    if (input.ConsumeBool()) SaveSegment(input, file);
    std::remove(path.c_str());
    return 0;
}
