// Measures the data file store as X-Plane 11 and later use it: opening a
// 15-hour flight (1,350,000 records, 1.04 GB) by mapping it, and saving a
// 2-hour segment (180,000 records, 139 MB) on the worker thread, timing
// every call the simulator's main thread makes for it (the start, and the
// poll each frame until the result is taken) beside the save's whole time
// and a save made at once on the calling thread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "data/data_file_store.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFifteenHours = 1350000;
constexpr int kTwoHours = 180000;

std::string TemporaryName(const char *what) { return "/tmp/tarnwick-bench-" + std::to_string(getpid()) + "-" + what; }
const std::string kLongFile = TemporaryName("15h.frd");
const std::string kSegmentSource = TemporaryName("2h.frd");
const std::string kSegmentFile = TemporaryName("segment.xtd");

// Removes the files when the program ends.
struct FilesRemoved {
    ~FilesRemoved() {
        for (const std::string *path : {&kLongFile, &kSegmentSource, &kSegmentFile}) std::remove(path->c_str());
    }
} RemoveFilesAtExit;

// The 15-hour flight as a sparse file: its size without its bytes on disk.
bool WriteLongFlight() {
    std::FILE *file = std::fopen(kLongFile.c_str(), "wb");
    if (file == nullptr) return false;
    const long long size = static_cast<long long>(kFifteenHours) * tarnwick::DataPointSize;
    const bool sized = ftruncate(fileno(file), size) == 0;
    return std::fclose(file) == 0 && sized;
}

// A flight of one record more than the segment (the marks of a load span
// all records but the last), every byte written.
bool WriteSegmentSource() {
    std::FILE *file = std::fopen(kSegmentSource.c_str(), "wb");
    if (file == nullptr) return false;
    std::vector<unsigned char> record(tarnwick::DataPointSize);
    bool written = true;
    for (int r = 0; r <= kTwoHours && written; ++r) {
        for (std::size_t i = 0; i < record.size(); ++i) record[i] = static_cast<unsigned char>(r * 31 + i);
        written = std::fwrite(record.data(), record.size(), 1, file) == 1;
    }
    return std::fclose(file) == 0 && written;
}

// The store as the plug-in starts it from X-Plane 11 on, for one benchmark.
struct MappingStore {
    MappingStore() {
        tarnwick::StopDataFileStore();
        tarnwick::StartDataFileStore(tarnwick::StoreKind::Mapping);
    }
    ~MappingStore() {
        tarnwick::StopDataFileStore();
        tarnwick::StartDataFileStore(tarnwick::StoreKind::Buffer);
    }
};

double MicrosecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

void BM_OpenFifteenHourFlight(benchmark::State &state) {
    if (!WriteLongFlight()) {
        state.SkipWithError("cannot write the 15-hour flight");
        return;
    }
    MappingStore store;
    for (auto _ : state) benchmark::DoNotOptimize(tarnwick::LoadDataFile(kLongFile.c_str()));
    if (tarnwick::LastRecordIndex() != kFifteenHours - 1) state.SkipWithError("the flight did not open whole");
    // A record at the end is read in place.
    benchmark::DoNotOptimize(tarnwick::RecordAt(kFifteenHours - 1)[0]);
    std::remove(kLongFile.c_str());
}
BENCHMARK(BM_OpenFifteenHourFlight)->Unit(benchmark::kMicrosecond);

// One save as the plug-in makes it: started by the save dialog's OK, then
// polled once a frame (60 a second) until its result is taken. Each
// iteration's time is the save's whole time; the counters give the longest
// and the summed main-thread call.
void BM_SaveTwoHourSegmentOnTheWorker(benchmark::State &state) {
    if (!WriteSegmentSource()) {
        state.SkipWithError("cannot write the 2-hour flight");
        return;
    }
    MappingStore store;
    tarnwick::LoadDataFile(kSegmentSource.c_str());
    double longestCall = 0.0, mainThread = 0.0;
    int polls = 0;
    bool saved = true;
    for (auto _ : state) {
        const Clock::time_point begin = Clock::now();
        tarnwick::StartSegmentSave(kSegmentFile.c_str(), 1, kTwoHours);
        double callTime = MicrosecondsSince(begin);
        longestCall = std::max(longestCall, callTime);
        mainThread += callTime;
        tarnwick::SaveResult result = tarnwick::SaveResult::Started;
        for (bool done = false; !done;) {
            std::this_thread::sleep_for(std::chrono::microseconds(16667));
            const Clock::time_point poll = Clock::now();
            done = tarnwick::TakeFinishedSave(&result);
            benchmark::DoNotOptimize(tarnwick::IsSegmentSaveRunning());
            callTime = MicrosecondsSince(poll);
            longestCall = std::max(longestCall, callTime);
            mainThread += callTime;
            ++polls;
        }
        state.SetIterationTime(MicrosecondsSince(begin) / 1e6);
        saved = saved && result == tarnwick::SaveResult::Saved;
        std::remove(kSegmentFile.c_str());
    }
    if (!saved) state.SkipWithError("a save failed");
    state.counters["longest_main_thread_call_us"] = longestCall;
    state.counters["main_thread_us_per_save"] = mainThread / static_cast<double>(state.iterations());
    state.counters["frames_per_save"] = static_cast<double>(polls) / static_cast<double>(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kTwoHours) * tarnwick::DataPointSize);
}
BENCHMARK(BM_SaveTwoHourSegmentOnTheWorker)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The same save made at once on the calling thread: what the main thread
// would spend without the worker, and the floor of the save's whole time.
void BM_SaveTwoHourSegmentAtOnce(benchmark::State &state) {
    if (!WriteSegmentSource()) {
        state.SkipWithError("cannot write the 2-hour flight");
        return;
    }
    MappingStore store;
    tarnwick::LoadDataFile(kSegmentSource.c_str());
    for (auto _ : state) {
        benchmark::DoNotOptimize(tarnwick::SaveSegmentFile(kSegmentFile.c_str(), 1, kTwoHours));
        state.PauseTiming();
        std::remove(kSegmentFile.c_str());
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kTwoHours) * tarnwick::DataPointSize);
}
BENCHMARK(BM_SaveTwoHourSegmentAtOnce)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
