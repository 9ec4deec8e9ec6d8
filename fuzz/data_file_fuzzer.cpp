// Fuzzes the data file path: arbitrary bytes saved as a data file go through
// the plug-in's own load, decoding, conversion, simulator writer and data
// window texts, through transport commands, aircraft limits and simulator
// versions taken from the input, and are saved again as a segment. The host is the null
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
#include "data/file_system.h"
#include "host/host_facts.h"
#include "null_host.h"
#include "playback/playback_controller.h"
#include "playback/simulator_frame.h"
#include "playback/simulator_writer.h"

namespace {

void Require(bool condition, const char *what) {
    if (condition) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

void RequireFinite(double value) { Require(std::isfinite(value), "a number written into the simulator is finite"); }

std::string TemporaryPath(const char *suffix) { return "/tmp/tarnwick-data-fuzz-" + std::to_string(getpid()) + suffix; }

void StartOnce() {
    static bool started = false;
    if (started) return;
    started = true;
    StartPluginInNullHost();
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

// The simulator's version and the aircraft's limits, as the plug-in reads
// them from the host at start and at Run.
void SetHostFacts(FuzzedDataProvider &input) {
    const int versions[] = {650, 750, 800, 1000, 11550, 12000};
    NullHostSimulatorVersion = versions[input.ConsumeIntegralInRange<int>(0, 5)];
    NullHostValueRead = AircraftLimit(input);
    tarnwick::ReadSimulatorVersion();
    tarnwick::ReadInitialAircraftValues();
}

// One transport command the input picks, with the increment, multiplier,
// position and loop box it picks.
void GiveCommand(FuzzedDataProvider &input) {
    const int last = tarnwick::LastRecordIndex();
    const int amount = input.ConsumeIntegralInRange<int>(-3, 30);
    const bool looping = input.ConsumeBool();
    switch (input.ConsumeIntegralInRange<int>(0, 8)) {
    case 0: tarnwick::GoToFirst(); break;
    case 1: tarnwick::GoToLast(); break;
    case 2: tarnwick::StepBack(amount); break;
    case 3: tarnwick::StepForward(amount); break;
    case 4: tarnwick::GoToDataPoint(input.ConsumeIntegralInRange<int>(-2, last + 2)); break;
    case 5: tarnwick::PlayForward(looping); break;
    case 6: tarnwick::PlayBackward(looping); break;
    case 7: tarnwick::MarkSegmentStart(); break;
    default: tarnwick::MarkSegmentEnd(); break;
    }
    if (tarnwick::CurrentPosition().Running) tarnwick::PlaybackTick(amount, looping);
}

// Plays a few commands, as the control window gives them.
void Play(FuzzedDataProvider &input) {
    const int steps = input.ConsumeIntegralInRange<int>(1, 8);
    for (int i = 0; i < steps; ++i) {
        GiveCommand(input);
        const int record = tarnwick::CurrentPosition().Record;
        Require(tarnwick::LastRecordIndex() < 0 || (record >= 0 && record <= tarnwick::LastRecordIndex()),
                "the decoded record lies inside the file");
    }
    tarnwick::StopPlaybackSilently();
}

// One record made into a frame for limits the input picks and written:
// whatever the record holds, nothing written is not finite.
void WriteOneFrame(FuzzedDataProvider &input) {
    const int last = tarnwick::LastRecordIndex();
    if (last < 0) return;
    tarnwick::DataPointValues record;
    tarnwick::DecodeDataPoint(tarnwick::RecordAt(input.ConsumeIntegralInRange<int>(0, last)), record);
    const tarnwick::AircraftLimits limits = {AircraftLimit(input), AircraftLimit(input), AircraftLimit(input),
                                             AircraftLimit(input), AircraftLimit(input)};
    const tarnwick::HostReadings readings = {AircraftLimit(input), AircraftLimit(input), input.ConsumeBool(),
                                             static_cast<double>(AircraftLimit(input))};
    tarnwick::WriteFrame(tarnwick::MakeFrame(record, limits, readings));
}

// Saves a segment the input marks and checks it holds the loaded records.
void SaveSegment(FuzzedDataProvider &input, const std::vector<std::uint8_t> &file) {
    const int segmentStart = input.ConsumeIntegralInRange<int>(-1, tarnwick::LastRecordIndex() + 3);
    const int segmentEnd = input.ConsumeIntegralInRange<int>(-1, tarnwick::LastRecordIndex() + 3);
    const std::string path = TemporaryPath(".xtd");
    const tarnwick::SaveResult result = tarnwick::SaveSegmentFile(path.c_str(), segmentStart, segmentEnd);
    const long inFile = std::min(segmentEnd, tarnwick::LastRecordIndex() + 1) - std::max(segmentStart, 1) + 1;
    if (inFile <= 0) {
        Require(result == tarnwick::SaveResult::NoRecords && tarnwick::PathExists(path.c_str()) == 0,
                "an empty segment writes nothing");
        return;
    }
    Require(result == tarnwick::SaveResult::Saved, "a segment of a loaded file saves");
    std::FILE *saved = std::fopen(path.c_str(), "rb");
    Require(saved != nullptr, "the segment file exists");
    std::vector<std::uint8_t> bytes(file.size() + 1);
    const std::size_t length = std::fread(bytes.data(), 1, bytes.size(), saved);
    std::fclose(saved);
    std::remove(path.c_str());
    Require(length % tarnwick::DataPointSize == 0 && length <= file.size(), "the segment is whole records");
    const long first = std::max(segmentStart - 1, 0);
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
    const std::vector<std::uint8_t> pattern =
        input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange<int>(0, 4096));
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
    Require(tarnwick::LastRecordIndex() == static_cast<int>(file.size() / tarnwick::DataPointSize) - 1,
            "every whole record is loaded");
    Play(input);
    WriteOneFrame(input);
    if (input.ConsumeBool()) SaveSegment(input, file);
    std::remove(path.c_str());
    return 0;
}
