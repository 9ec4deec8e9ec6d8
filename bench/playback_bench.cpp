// Measures one playback step (decode, convert, write, the data-window texts)
// and one frame of smooth playback on real records, the first 1,000 of the SR22T sample, against the bare host
// calls it makes, and loading a full data file against a plain read of the
// same bytes.
#include <XPLMDataAccess.h>
#include <XPLMGraphics.h>
#include <XPStandardWidgets.h>
#include <XPWidgets.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/data_file_store.h"
#include "host/dataref_catalogue.h"
#include "host/host_facts.h"
#include "null_host.h"
#include "playback/playback_controller.h"

namespace {

constexpr int kStepRecords = 1000;
#ifdef TARNWICK_NULL_HOST_COUNTS_CALLS
const std::string kStepFile = "/tmp/tarnwick-bench-calls-step.frd";
#else
const std::string kStepFile = "/tmp/tarnwick-bench-step.frd";
#endif
const std::string kFullFile = "/tmp/tarnwick-bench-full.frd";

// The first records of the recorded SR22T flight the build makes.
bool WriteSampleStart(const std::string &path, int records) {
    std::FILE *sample = std::fopen(TARNWICK_SR22T_SAMPLE, "rb");
    if (sample == nullptr) return false;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(records) * tarnwick::DataPointSize);
    const bool read = std::fread(bytes.data(), bytes.size(), 1, sample) == 1;
    std::fclose(sample);
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = read && std::fwrite(bytes.data(), bytes.size(), 1, file) == 1;
    return std::fclose(file) == 0 && written;
}

// A file of records whose values vary smoothly, for the load benchmarks.
void WriteFlight(const std::string &path, int records) {
    std::FILE *file = std::fopen(path.c_str(), "wb");
    std::vector<unsigned char> record(tarnwick::DataPointSize);
    for (int r = 0; r < records; ++r) {
        for (int offset = 0; offset + 4 <= tarnwick::DataPointSize; offset += 4) {
            const float value = 0.001f * static_cast<float>(r) + 1.37f * static_cast<float>(offset);
            std::memcpy(record.data() + offset, &value, 4);
        }
        std::fwrite(record.data(), record.size(), 1, file);
    }
    std::fclose(file);
}

void StartPluginOnce() {
    static bool started = false;
    if (started) return;
    started = true;
    StartPluginInNullHost();
    tarnwick::ReadInitialAircraftValues();
    if (!WriteSampleStart(kStepFile, kStepRecords) || !tarnwick::IsLoaded(tarnwick::OpenDataFile(kStepFile.c_str()))) {
        std::fprintf(stderr, "cannot load the first %d records of %s\n", kStepRecords, TARNWICK_SR22T_SAMPLE);
        std::exit(1);
    }
}

// The simulator version the step is measured in: the seed's, below 11.
constexpr int kStepSimulatorVersion = 10510;

// The null host reports this version, and the plug-in takes it as it does at
// start (the version, then the datarefs that version holds).
void SimulatorVersionForPlugin(int version) {
    NullHostSimulatorVersion = version;
    tarnwick::ReadSimulatorVersion();
    tarnwick::LookUpDatarefs();
}

// One flight-loop tick while playing forward, as the control window drives it.
void PlaybackStep() {
    tarnwick::PlaybackTick(1, false);
    if (tarnwick::CurrentPosition().Record >= kStepRecords - 2) {
        tarnwick::GoToDataPoint(1);
        tarnwick::PlayForward(false);
    }
}

// The host calls one step makes, alone: the two host readings, the writer's
// 111 calls, the 75 data window texts, the Goto field and the progress bar.
// BareCallsAreTheStepsCalls (the PlaybackBenchBareCallsAreTheStepsCalls test)
// holds the counts to the step's.
struct BareCalls {
    XPLMDataRef Ref;
    XPWidgetID Widget;
    float Floats[73];
    int Ints[8];
};

void MakeBareHostCallsOfAStep(BareCalls &calls) {
    XPLMDataRef ref = calls.Ref;
    float *floats = calls.Floats;
    benchmark::DoNotOptimize(XPLMGetDataf(ref));
    benchmark::DoNotOptimize(XPLMGetDataf(ref));
    for (int i = 0; i < 22; ++i) XPLMSetDatavf(ref, floats, 0, 8);
    for (int i = 0; i < 4; ++i) XPLMSetDatavi(ref, calls.Ints, 0, 8);
    for (int i = 0; i < 36 + 6; ++i) XPLMSetDatai(ref, i);
    for (int i = 0; i < 2 + 3 + 1 + 1; ++i) XPLMSetDataf(ref, 1.0f);
    for (int i = 0; i < 6; ++i) XPLMSetDatad(ref, 1.0);
    double x, y, z;
    XPLMWorldToLocal(1.0, 2.0, 3.0, &x, &y, &z);
    benchmark::DoNotOptimize(x + y + z);
    XPLMSetDatavf(ref, floats, 0, 73);
    benchmark::DoNotOptimize(XPLMGetDatavf(ref, floats, 0, 10));
    XPLMSetDatavf(ref, floats, 0, 10);
    for (int i = 0; i < 28 - 2; ++i) XPLMSetDataf(ref, 2.0f);
    for (int i = 0; i < 75 + 1; ++i) XPSetWidgetDescriptor(calls.Widget, "1.000000");
    XPSetWidgetProperty(calls.Widget, xpProperty_ProgressPosition, 1);
}

BareCalls MakeBareCalls() {
    return {XPLMFindDataRef("bench"), XPCreateWidget(0, 0, 0, 0, 1, "", 1, nullptr, xpWidgetClass_TextField), {}, {}};
}

#ifdef TARNWICK_NULL_HOST_COUNTS_CALLS
// The host calls of each kind that one step and one round of the bare calls
// make, side by side: false, with the differences on stderr, when they
// differ. The ratio of the two benchmarks compares the step with its own
// host calls only while this holds.
bool BareCallsAreTheStepsCalls() {
    tarnwick::GoToDataPoint(1);
    tarnwick::PlayForward(false);
    BareCalls calls = MakeBareCalls();
    NullHostCalls = {};
    tarnwick::PlaybackTick(1, false);
    const NullHostCallCounts step = NullHostCalls;
    NullHostCalls = {};
    MakeBareHostCallsOfAStep(calls);
    const NullHostCallCounts bare = NullHostCalls;
    const struct {
        const char *Name;
        long NullHostCallCounts::*Count;
    } kinds[] = {
        {"XPLMFindDataRef", &NullHostCallCounts::FindDataRef},
        {"XPLMGetDatai", &NullHostCallCounts::GetDatai},
        {"XPLMSetDatai", &NullHostCallCounts::SetDatai},
        {"XPLMGetDataf", &NullHostCallCounts::GetDataf},
        {"XPLMSetDataf", &NullHostCallCounts::SetDataf},
        {"XPLMGetDatad", &NullHostCallCounts::GetDatad},
        {"XPLMSetDatad", &NullHostCallCounts::SetDatad},
        {"XPLMGetDatavi", &NullHostCallCounts::GetDatavi},
        {"XPLMSetDatavi", &NullHostCallCounts::SetDatavi},
        {"XPLMGetDatavf", &NullHostCallCounts::GetDatavf},
        {"XPLMSetDatavf", &NullHostCallCounts::SetDatavf},
        {"XPLMWorldToLocal", &NullHostCallCounts::WorldToLocal},
        {"XPSetWidgetDescriptor", &NullHostCallCounts::SetWidgetDescriptor},
        {"XPGetWidgetDescriptor", &NullHostCallCounts::GetWidgetDescriptor},
        {"XPSetWidgetProperty", &NullHostCallCounts::SetWidgetProperty},
        {"XPGetWidgetProperty", &NullHostCallCounts::GetWidgetProperty},
    };
    bool same = true;
    for (const auto &kind : kinds) {
        if (step.*kind.Count == bare.*kind.Count) continue;
        std::fprintf(stderr, "%s: the step calls it %ld times, the bare calls %ld times\n", kind.Name, step.*kind.Count,
                     bare.*kind.Count);
        same = false;
    }
    if (!same) std::fprintf(stderr, "the bare host calls are not the step's: update MakeBareHostCallsOfAStep\n");
    return same;
}
#endif

void BM_PlaybackStep(benchmark::State &state) {
    StartPluginOnce();
    tarnwick::GoToDataPoint(1);
    tarnwick::PlayForward(false);
    for (auto _ : state) PlaybackStep();
}
BENCHMARK(BM_PlaybackStep);

// One frame of smooth playback at 60 frames a second, as X-Plane 11 and 12
// call it: the playback time moves on, a new record every 2.4 frames is
// decoded with its neighbours and shown, and the frame between the records
// is written. The plug-in takes the null host for X-Plane 12 meanwhile (the
// other benchmarks measure the step of the simulators below 11).
void BM_SmoothPlaybackFrame(benchmark::State &state) {
    StartPluginOnce();
    SimulatorVersionForPlugin(12100);
    tarnwick::GoToDataPoint(1);
    tarnwick::PlayForward(false);
    for (auto _ : state) {
        tarnwick::PlaybackFrame(1.0 / 60.0, 1, false);
        if (tarnwick::CurrentPosition().Record >= kStepRecords - 2) {
            tarnwick::GoToDataPoint(1);
            tarnwick::PlayForward(false);
        }
    }
    SimulatorVersionForPlugin(kStepSimulatorVersion);
}
BENCHMARK(BM_SmoothPlaybackFrame);

void BM_BareHostCallsOfAStep(benchmark::State &state) {
    StartPluginOnce();
    BareCalls calls = MakeBareCalls();
    for (auto _ : state) MakeBareHostCallsOfAStep(calls);
}
BENCHMARK(BM_BareHostCallsOfAStep);

void EnsureFullFile() {
    static bool written = false;
    if (written) return;
    written = true;
    WriteFlight(kFullFile, tarnwick::MaxDataPoints);
}

void BM_LoadFullDataFile(benchmark::State &state) {
    StartPluginOnce();
    EnsureFullFile();
    for (auto _ : state) benchmark::DoNotOptimize(tarnwick::LoadDataFile(kFullFile.c_str()));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(tarnwick::MaxDataPoints) *
                            tarnwick::DataPointSize);
}
BENCHMARK(BM_LoadFullDataFile)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_PlainReadOfTheSameBytes(benchmark::State &state) {
    EnsureFullFile();
    std::vector<unsigned char> buffer(static_cast<std::size_t>(tarnwick::MaxDataPoints) * tarnwick::DataPointSize);
    for (auto _ : state) {
        std::FILE *file = std::fopen(kFullFile.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(buffer.data(), tarnwick::DataPointSize, tarnwick::MaxDataPoints, file));
        std::fclose(file);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(buffer.size()));
}
BENCHMARK(BM_PlainReadOfTheSameBytes)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

#ifdef TARNWICK_NULL_HOST_COUNTS_CALLS
// Built against the counting null host: checks the bare calls, measures nothing.
int main() {
    StartPluginOnce();
    const bool same = BareCallsAreTheStepsCalls();
    std::remove(kStepFile.c_str());
    return same ? 0 : 1;
}
#else
int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(kStepFile.c_str());
    std::remove(kFullFile.c_str());
    return 0;
}
#endif
