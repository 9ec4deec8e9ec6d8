#pragma once
// One flight played through the real plug-in binary in the simulated host,
// as a user plays it: Plugins > Tarnwick > Run, " Open File", a click on the
// file's entry in the list, " OK", " >", and the clock running until playback
// stops. Every tick's dataref values are checked against the record of the
// data point the control window shows.
#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "checks.h"
#include "cockpit_checks.h"
#include "flight_file.h"
#include "frame_watch.h"
#include "ground_checks.h"
#include "options.h"
#include "pictures.h"
#include "plugin_windows.h"
#include "common/progress.h"
#include "profile_checks.h"
#include "received_values.h"
#include "simulator_folder.h"

namespace tarnwick::play {

class TraceWriter;

// The plug-in binary cannot be loaded: bad usage, not a playback failure.
struct PluginLoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The plug-in loaded into the simulated host for as long as this lives.
struct LoadedPlugin {
    explicit LoadedPlugin(const std::string &path) {
        std::string error;
        if (!simhost::LoadPlugin(path, &error)) throw PluginLoadError("cannot load the plug-in " + path + ": " + error);
    }
    ~LoadedPlugin() { simhost::UnloadPlugin(); }
    LoadedPlugin(const LoadedPlugin &) = delete;
    LoadedPlugin &operator=(const LoadedPlugin &) = delete;
};

struct Captured {
    std::vector<simhost::DrawOp> screen, fileDialog;
    ScreenArea screenArea, fileDialogArea;
    bool hasCockpit = false;
    simhost::Cockpit cockpit;  // when the screen was taken
};

struct FlightResult {
    std::string listedName;
    std::uint64_t ticks = 0;  // data points applied
    long lastDataPoint = -1;  // the last one shown
    double simulatedSeconds = 0, wallSeconds = 0;
    std::uint64_t datarefWrites = 0;
    Checker checks;
    std::vector<std::string> messages, faults;
    std::vector<std::string> windowProblems;  // windows off the desktop, drawing outside them, rows cut
    std::string stopReason;                   // why playback ended early, "" when it ran as asked
    bool interrupted = false;
    std::vector<FlightSample> samples;  // for the flight picture
    Captured pictures;
    // What the simulator profile shows.
    std::string simulator;                             // "xp12", "xp11", "legacy"
    int framesPerSecond = 0;                           // 0: the legacy host's continuous clock
    int simSpeed = 1;                                  // the simulator's time acceleration
    double playedSeconds = -1, flightSeconds = -1;     // < 0: not measured (looping, stopped early)
    std::vector<simhost::DroppedWrite> droppedWrites;  // also among the faults
    std::vector<std::string> deprecatedLookups;
    std::uint64_t playingFrames = 0, repeatedFrames = 0;
    GroundFigures ground;
    bool cockpitChecked = false;  // X-Plane profiles
    std::uint64_t cockpitChecks = 0, cockpitMismatches = 0;
    double pausedSeconds = 0;  // the simulator's pause (--pause-at)
    // Fly From Here (--fly-from-here-at): the flight time handed over at, in
    // records (< 0: none), and how the simulator flew on from there.
    double handOverAt = -1, handOverSeconds = 0, handOverWorstDegrees = 0, handOverWorstMetres = 0;
    std::vector<std::string> handBackFaults;  // violent hand-backs the simulator saw (also among the faults)

    bool Passed() const {
        return checks.Failed() == 0 && messages.empty() && faults.empty() && stopReason.empty() &&
               deprecatedLookups.empty() && windowProblems.empty();
    }
};

class Session {
public:
    Session(const Options &options, const FlightFile &flight, const SimulatorFolder &folder, std::string listedName,
            std::string pluginPath, TraceWriter *trace, bool progressOnTerminal);
    // Throws PluginLoadError when the plug-in cannot be loaded.
    FlightResult Play();

private:
    void OpenTheFlight();
    void PrepareSegment();
    void GoTo(long dataPoint);
    void PlayUntilDone();
    bool Finished(double sincePlay, double sinceTick);
    void Observe(bool checking);
    // Every window on the desktop and nothing drawn outside one.
    void CheckWindows(const std::vector<simhost::DrawOp> &screen);
    void CheckTick();
    void CheckRecord(std::size_t point, const SimulatorValues &received);
    // The records around the one shown, read once while it is shown.
    const RecordedValues &Record(std::size_t point);
    void Press(XPWidgetID button, bool checking);
    void Pace(double sincePlay);
    void TakePictures();
    bool FollowPausePlan(double sincePlay);
    void CheckStandingStill();
    void FlyFromHere(double frameSeconds);
    double PausedSoFar() const;
    void SetUpHost();
    void CheckPlayedTime();
    bool RecordsMoveAt(long dataPoint);
    double PlannedSeconds() const;

    const Options &options_;
    const FlightFile &flight_;
    const SimulatorFolder &folder_;
    std::string pluginPath_;
    TraceWriter *trace_;
    bool terminal_;
    FlightResult result_;
    XPWidgetID control_ = nullptr, gotoField_ = nullptr;
    ThrottleLimits limits_;
    std::uint64_t seenWrites_ = 0;
    bool ticked_ = false;
    std::uint64_t playTicks_ = 0;
    double playStart_ = 0, firstTick_ = 0;
    double shotAt_ = 0;
    std::chrono::steady_clock::time_point wallStart_;
    ReceivedReader received_;
    std::unique_ptr<ProfileChecks> profileChecks_;
    std::unique_ptr<GroundChecks> ground_;
    XPLMDataRef climbRate_ = nullptr, heightAboveGround_ = nullptr;
    std::unique_ptr<CockpitChecks> cockpitChecks_;
    FrameWatch frames_;
    static constexpr std::size_t kCachedRecords = 4;
    std::size_t cachedIndex_[kCachedRecords] = {SIZE_MAX, SIZE_MAX, SIZE_MAX, SIZE_MAX};
    RecordedValues cached_[kCachedRecords];
    long firstPoint_ = -1;
    double firstShown_ = 0;  // when the data point shown now was first shown
    MessageWatcher messages_;
    bool paused_ = false, pauseDone_ = false;
    double pauseStart_ = 0;
    std::string pausedShown_;
    SimulatorValues pausedValues_{};
    std::unique_ptr<tarnwick::tools::Progress> progress_;
};

}  // namespace tarnwick::play
