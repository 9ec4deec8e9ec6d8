// Measures one playback step (decode, convert, write, the data-window texts)
// against the bare host calls it makes, and loading a full data file against
// a plain read of the same bytes.
#include <XPLMDataAccess.h>
#include <XPStandardWidgets.h>
#include <XPWidgets.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/data_file_store.h"
#include "null_host.h"
#include "playback/data_point_decoder.h"
#include "playback/playback_controller.h"

namespace {

constexpr int kStepRecords = 1000;
const std::string kStepFile = "/tmp/tarnwick-bench-step.frd";
const std::string kFullFile = "/tmp/tarnwick-bench-full.frd";

// A file of records whose values vary the way a recorded flight's do.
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
    WriteFlight(kStepFile, kStepRecords);
    tarnwick::LoadDataFile(kStepFile.c_str());
}

void BM_PlaybackStep(benchmark::State &state) {
    StartPluginOnce();
    int point = 1;
    for (auto _ : state) {
        tarnwick::CurrentPoint = tarnwick::CurrentRecord = point;
        tarnwick::LoadCurrentDataPoint();
        tarnwick::ApplyCurrentDataPoint();
        point = point % (kStepRecords - 2) + 1;
    }
}
BENCHMARK(BM_PlaybackStep);

// The host calls of one step alone: two reads, the 111 writer calls, 75 data
// window texts, the Goto field and the progress bar.
void BM_BareHostCallsOfAStep(benchmark::State &state) {
    StartPluginOnce();
    XPLMDataRef ref = XPLMFindDataRef("bench");
    XPWidgetID widget = XPCreateWidget(0, 0, 0, 0, 1, "", 1, nullptr, xpWidgetClass_TextField);
    float floats[73] = {};
    int ints[8] = {};
    for (auto _ : state) {
        benchmark::DoNotOptimize(XPLMGetDataf(ref));
        benchmark::DoNotOptimize(XPLMGetDataf(ref));
        for (int i = 0; i < 22; ++i) XPLMSetDatavf(ref, floats, 0, 8);
        for (int i = 0; i < 4; ++i) XPLMSetDatavi(ref, ints, 0, 8);
        for (int i = 0; i < 36 + 5; ++i) XPLMSetDatai(ref, i);
        for (int i = 0; i < 2 + 3 + 1 + 1; ++i) XPLMSetDataf(ref, 1.0f);
        for (int i = 0; i < 6; ++i) XPLMSetDatad(ref, 1.0);
        XPLMSetDatavf(ref, floats, 0, 73);
        benchmark::DoNotOptimize(XPLMGetDatavf(ref, floats, 0, 10));
        XPLMSetDatavf(ref, floats, 0, 10);
        for (int i = 0; i < 28 - 3; ++i) XPLMSetDataf(ref, 2.0f);
        for (int i = 0; i < 75 + 1; ++i) XPSetWidgetDescriptor(widget, "1.000000");
        XPSetWidgetProperty(widget, xpProperty_ProgressPosition, 1);
    }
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

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(kStepFile.c_str());
    std::remove(kFullFile.c_str());
    return 0;
}
