// The main job's speed: a whole sample flight played through the real
// plug-in binary with every check and the trace on, and each picture made
// from what that playback captured.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "player.h"
#include "common/sample_flight.h"
#include "session.h"
#include "trace_writer.h"

namespace fs = std::filesystem;
using namespace tarnwick::play;

namespace {

struct Played {
    fs::path folder;
    std::unique_ptr<FlightFile> flight;
    FlightResult result;
};

FlightResult PlayOnce(const FlightFile &flight, const fs::path &folder,
                      simhost::Profile profile = simhost::Profile::Legacy) {
    Options options;
    options.quiet = true;
    options.simulator = profile;
    SimulatorFolder simulator;
    simulator.AddFlight(flight.Path(), "bench.frd");
    TraceWriter trace(folder / "trace.csv");
    Session session(options, flight, simulator, "bench.frd", TARNWICK_PLUGIN_PATH, &trace, false);
    FlightResult result = session.Play();
    trace.Commit();
    return result;
}

// The sample flight, written and played once, shared by the benchmarks.
Played &Sample() {
    static Played played = [] {
        Played made;
        made.folder = fs::temp_directory_path() / "tarnwick-play-bench";
        fs::create_directories(made.folder);
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(fs::temp_directory_path() / "tarnwick-play-bench", ignored);
        });
        const fs::path file = made.folder / "sample.frd";
        tarnwick::tools::WriteDataFile(file.string(), tarnwick::tools::MakeSampleFlight());
        made.flight = std::make_unique<FlightFile>(FlightFile::Read(file.string()));
        made.result = PlayOnce(*made.flight, made.folder);
        return made;
    }();
    return played;
}

void BM_PlayWithChecks(benchmark::State &state) {
    Played &sample = Sample();
    double ticks = 0, wall = 0;
    for (auto _ : state) {
        const FlightResult result = PlayOnce(*sample.flight, sample.folder);
        if (!result.Passed()) state.SkipWithError("a check failed");
        ticks += static_cast<double>(result.ticks);
        wall += result.wallSeconds;
    }
    // Ticks per wall second of playing itself, as the tool reports it.
    state.counters["ticks_per_wall_second"] = wall > 0 ? ticks / wall : 0;
    state.counters["ticks"] = ticks / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlayWithChecks)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same in X-Plane 12 at 60 frames a second: every frame observed, the
// model step after each. Checks that a plug-in written for the legacy host
// fails there are counted, not fatal: this measures the host and the checks.
void BM_PlayWithChecksXPlane12(benchmark::State &state) {
    Played &sample = Sample();
    double ticks = 0, wall = 0;
    for (auto _ : state) {
        const FlightResult result = PlayOnce(*sample.flight, sample.folder, simhost::Profile::XPlane12);
        ticks += static_cast<double>(result.ticks);
        wall += result.wallSeconds;
    }
    state.counters["ticks_per_wall_second"] = wall > 0 ? ticks / wall : 0;
    state.counters["ticks"] = ticks / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlayWithChecksXPlane12)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ScreenPicture(benchmark::State &state) {
    const Played &sample = Sample();
    if (!PicturesAvailable()) return state.SkipWithError("pictures are not available in this build");
    for (auto _ : state) WriteScreenPicture(sample.result.pictures.screen, ScreenArea{}, sample.folder / "screen.png");
}
BENCHMARK(BM_ScreenPicture)->Unit(benchmark::kMillisecond);

void BM_FileDialogPicture(benchmark::State &state) {
    const Played &sample = Sample();
    if (!PicturesAvailable()) return state.SkipWithError("pictures are not available in this build");
    for (auto _ : state)
        WriteScreenPicture(sample.result.pictures.fileDialog, sample.result.pictures.fileDialogArea,
                           sample.folder / "file-dialog.png");
}
BENCHMARK(BM_FileDialogPicture)->Unit(benchmark::kMillisecond);

void BM_FlightPlot(benchmark::State &state) {
    const Played &sample = Sample();
    if (!PicturesAvailable()) return state.SkipWithError("pictures are not available in this build");
    for (auto _ : state) WriteFlightPlot(sample.result.samples, "sample.frd", sample.folder / "flight.png");
}
BENCHMARK(BM_FlightPlot)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
