/*
 * Reads the simulator back into records while a flight is recorded, passes them to a file worker,
 * and rescues recordings left unfinished. StartRecording looks up the datarefs, opens a file and
 * schedules a flight loop; each pass reads the datarefs, lets the sampler cut records at its steps
 * and hands them over encoded. StopRecording only signals the worker, so the loop runs on at a
 * slower pace to log how the files turned out. The functions share the one Recorder state, which
 * has no lock, so they must be called from one thread.
 */
#include "recording/recorder.h"

#include <XPLMDataAccess.h>
#include <XPLMProcessing.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "base/host_boundary.h"
#include "data/data_file_store.h"
#include "data/file_system.h"
#include "host/folder_listing.h"
#include "host/host_facts.h"
#include "host/simulator_log.h"
#include "playback/host_readings.h"
#include "recording/readback_datarefs.h"
#include "recording/record_sampler.h"
#include "recording/recording_file.h"

namespace tarnwick {

namespace {

const char kRecordingExtension[] = ".recording";
const char kDataFileExtension[] = ".frd";
// A negative interval counts flight loops and a positive one seconds; 0 would stop the calls.
constexpr float kEveryFrame = -1.0f;
// While a finished recording's file is being made whole, the loop looks in this often.
constexpr float kReapInterval = 0.25f;

// The simulator's clock.
struct ClockRefs {
    XPLMDataRef RunningTime, Paused, InReplay;
};

struct RecorderState {
    bool Recording = false;
    bool Looked = false;            // the datarefs were looked up
    // Same index as ReadBackDatarefs. Null where the simulator has no such dataref; ReadRow then
    // leaves the field at the zero of a fresh frame.
    std::vector<XPLMDataRef> Rows;  // by read-back row
    ClockRefs Clock{};
    XPLMFlightLoopID Loop = nullptr;
    RecordSampler Sampler;
    AircraftLimits Limits{};
    std::string Name;
    // Counts the records handed to the worker, not those sampled; both the caption's time and the
    // length limit go by it.
    long long Records = 0;
    double OwnSeconds = 0.0;  // the clock where the simulator publishes none
    std::string Caption;
    long long CaptionSeconds = -1;
    RecordingProblem Problem = RecordingProblem::None;
    std::vector<DataPointValues> Sampled;
    std::vector<DataPoint> Encoded;
};

RecorderState Recorder;

// Older hosts publish the weights under sim/aircraft/weight/ only.
XPLMDataRef FindReadBackDataref(const char *name) {
    XPLMDataRef ref = XPLMFindDataRef(name);
    const char kWeights[] = "sim/flightmodel/weight/";
    // sizeof counts the closing zero, so one less compares the prefix alone. The second search
    // keeps the rest of the name: sim/flightmodel/weight/X becomes sim/aircraft/weight/X.
    if (ref != nullptr || std::strncmp(name, kWeights, sizeof kWeights - 1) != 0) return ref;
    return XPLMFindDataRef((std::string("sim/aircraft/weight/") + (name + sizeof kWeights - 1)).c_str());
}

void LookUpRecorderDatarefs() {
    if (Recorder.Looked) return;
    const bool xplane12 = IsXPlane12OrLater();
    Recorder.Rows.assign(static_cast<std::size_t>(ReadBackDatarefCount), nullptr);
    for (int r = 0; r < ReadBackDatarefCount; ++r) {
        const char *name = ReadBackName(ReadBackDatarefs[r], xplane12);
        Recorder.Rows[static_cast<std::size_t>(r)] = name != nullptr ? FindReadBackDataref(name) : nullptr;
    }
    Recorder.Clock = {XPLMFindDataRef("sim/time/total_running_time_sec"), XPLMFindDataRef("sim/time/paused"),
                      XPLMFindDataRef("sim/time/is_in_replay")};
    Recorder.Looked = true;
}

constexpr int kMostRowElements = 32;

void ReadRow(const ReadBackDataref &row, XPLMDataRef ref, FrameReadBack &readBack) {
    // A row longer than the buffers is skipped whole, so a table row of more than 32 elements
    // needs kMostRowElements raised with it.
    if (ref == nullptr || row.Count > kMostRowElements) return;
    float floats[kMostRowElements] = {};
    int ints[kMostRowElements] = {};
    switch (row.Type) {
    case ReadBackType::Double: SetReadBackValue(readBack, row, 0, XPLMGetDatad(ref)); return;
    case ReadBackType::Float: SetReadBackValue(readBack, row, 0, XPLMGetDataf(ref)); return;
    case ReadBackType::Int: SetReadBackValue(readBack, row, 0, XPLMGetDatai(ref)); return;
    case ReadBackType::FloatArray: {
        const int got = XPLMGetDatavf(ref, floats, row.FirstElement, row.Count);
        // The simulator may return fewer elements than asked for; those from got on keep their
        // zero.
        for (int i = 0; i < row.Count && i < got; ++i) SetReadBackValue(readBack, row, i, floats[i]);
        return;
    }
    case ReadBackType::IntArray: {
        const int got = XPLMGetDatavi(ref, ints, row.FirstElement, row.Count);
        for (int i = 0; i < row.Count && i < got; ++i) SetReadBackValue(readBack, row, i, ints[i]);
        return;
    }
    }
}

DataPointValues ReadRecord() {
    FrameReadBack readBack{};
    readBack.CelsiusTemperatures = IsXPlane12OrLater();
    readBack.ArmedSpeedBrakeShown = IsXPlane11OrLater();
    for (int r = 0; r < ReadBackDatarefCount; ++r)
        ReadRow(ReadBackDatarefs[r], Recorder.Rows[static_cast<std::size_t>(r)], readBack);
    return RecordFromReadBack(readBack, Recorder.Limits, ReadHostReadings());
}

bool SimulatorStandsStill() {
    const ClockRefs &clock = Recorder.Clock;
    return (clock.Paused != nullptr && XPLMGetDatai(clock.Paused) != 0) ||
           (clock.InReplay != nullptr && XPLMGetDatai(clock.InReplay) != 0);
}

double SimulatorSeconds(float sinceLastCall) {
    if (Recorder.Clock.RunningTime != nullptr) return XPLMGetDataf(Recorder.Clock.RunningTime);
    // RecordFrame does not come here while the simulator stands still, so the time of those calls
    // is not added.
    Recorder.OwnSeconds += sinceLastCall;
    return Recorder.OwnSeconds;
}

// The records sampled this frame to the worker; the recording ends where
// playback could no longer load it whole.
void HandOver() {
    std::size_t count = Recorder.Sampled.size();
    const long long most = MostRecordsLoadedWhole();
    const long long room = most - Recorder.Records;
    // With room for 2 records and 5 sampled, the first 2 are written and the rest dropped; the
    // count then equals most and the recording stops as Full.
    if (static_cast<long long>(count) > room) count = static_cast<std::size_t>(room);
    Recorder.Encoded.resize(count);
    for (std::size_t i = 0; i < count; ++i) EncodeDataPoint(Recorder.Sampled[i], Recorder.Encoded[i].Bytes);
    AppendToRecordingFile(Recorder.Encoded);
    Recorder.Records += static_cast<long long>(count);
    Recorder.Sampled.clear();
    if (Recorder.Records >= most) {
        Recorder.Problem = RecordingProblem::Full;
        StopRecording();
    }
}

void RecordFrame(float sinceLastCall) {
    if (!TakeRecordingFileProblem().empty()) Recorder.Problem = RecordingProblem::NotWritten;
    if (SimulatorStandsStill()) {
        // Without this the first frame after a pause would be blended with the last one before it,
        // and records could be made up for the gap.
        Recorder.Sampler.Interrupt();
        return;
    }
    Recorder.Sampler.AddFrame(SimulatorSeconds(sinceLastCall), ReadRecord(), Recorder.Sampled);
    HandOver();
}

void LogOutcomes(const std::vector<RecordingFileOutcome> &outcomes) {
    for (const RecordingFileOutcome &outcome : outcomes) {
        char line[1024];
        if (outcome.Whole)
            std::snprintf(line, sizeof line, "recorded %lld data points into %s", outcome.Records,
                          outcome.Path.c_str());
        else
            std::snprintf(line, sizeof line, "recording not saved: %s", outcome.Error.c_str());
        WriteLogLine(line);
        if (!outcome.Whole) Recorder.Problem = RecordingProblem::NotWritten;
    }
}

float RecorderLoop(float sinceLastCall) {
    LogOutcomes(ReapRecordingFiles());
    if (Recorder.Recording) {
        RecordFrame(sinceLastCall);
        // Asked again because HandOver may just have stopped the recording at the limit.
        if (Recorder.Recording) return kEveryFrame;
    }
    return kReapInterval;
}

float RecorderLoopCallback(float sinceLastCall, float, int, void *) {
    return GuardHostCall(kReapInterval, [sinceLastCall] { return RecorderLoop(sinceLastCall); });
}

void StartRecorderLoop() {
    // The loop outlives a recording, so a second start finds it idling at kReapInterval;
    // scheduling it again brings it back to every frame.
    if (Recorder.Loop == nullptr) {
        XPLMCreateFlightLoop_t loop{};
        loop.structSize = static_cast<int>(sizeof loop);
        loop.phase = xplm_FlightLoop_Phase_AfterFlightModel;
        loop.callbackFunc = RecorderLoopCallback;
        loop.refcon = nullptr;
        Recorder.Loop = XPLMCreateFlightLoop(&loop);
    }
    XPLMScheduleFlightLoop(Recorder.Loop, kEveryFrame, 1);
}

// "YYYY-MM-DD HH-MM-SS" of the local time now; a name some file of the
// folder has already gets " 2", " 3", ...
std::string FreshName() {
    const std::time_t now = std::time(nullptr);
    char stamp[32] = "recording";
    if (const std::tm *local = std::localtime(&now)) std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", local);
    std::string name = stamp;
    for (int n = 2; n < 1000; ++n) {
        const std::string path = std::string(PluginDirectory()) + name + kDataFileExtension;
        // Both names count as taken: a recording under way or cut short may have only the
        // .recording file, a finished one only the .frd.
        if (PathExists(path.c_str()) == 0 && PathExists((path + kRecordingExtension).c_str()) == 0) break;
        name = std::string(stamp) + " " + std::to_string(n);
    }
    return name;
}

bool EndsWith(const char *text, const char *end) {
    const std::size_t length = std::strlen(text), endLength = std::strlen(end);
    return length >= endLength && std::strcmp(text + length - endLength, end) == 0;
}

void CollectLeftover(const char *name, void *context) {
    if (EndsWith(name, ".frd.recording")) static_cast<std::vector<std::string> *>(context)->push_back(name);
}

void RecoverLeftover(const std::string &name) {
    const std::string folder = PluginDirectory();
    const std::string stem = name.substr(0, name.size() - (sizeof kRecordingExtension - 1));
    std::string target = folder + stem;
    // A data file of that name is already whole: the crash came after it was made.
    if (PathExists(target.c_str()) != 0)
        target = folder + stem.substr(0, stem.size() - (sizeof kDataFileExtension - 1)) + " (recovered)" +
                 kDataFileExtension;
    const RecordingFileOutcome outcome = MakeRecordingWhole(folder + name, target);
    char line[1024];
    if (outcome.Whole)
        std::snprintf(line, sizeof line, "recovered %lld data points of an interrupted recording into %s",
                      outcome.Records, outcome.Path.c_str());
    else
        std::snprintf(line, sizeof line, "could not recover the interrupted recording %s: %s", name.c_str(),
                      outcome.Error.c_str());
    WriteLogLine(line);
}

}  // namespace

bool IsRecording() { return Recorder.Recording; }

bool StartRecording() {
    if (Recorder.Recording) return true;
    if (!IsPluginDirectoryUsable()) return false;
    LookUpRecorderDatarefs();
    ReadInitialAircraftValues();
    Recorder.Limits = ReadAircraftLimits();
    Recorder.Name = FreshName();
    const std::string path = std::string(PluginDirectory()) + Recorder.Name + kDataFileExtension;
    StartRecordingFile(path + kRecordingExtension, path);
    Recorder.Sampler.Reset();
    Recorder.Records = 0;
    Recorder.OwnSeconds = 0.0;
    // No count of seconds is -1, so the next caption is built anew with the new name, even at
    // 00:00.
    Recorder.CaptionSeconds = -1;
    Recorder.Recording = true;
    StartRecorderLoop();
    return true;
}

// Does not wait: the worker completes the file on its own thread, and RecorderLoop logs the
// outcome once it is done. With no recording under way it does nothing.
void StopRecording() {
    if (!Recorder.Recording) return;
    Recorder.Recording = false;
    FinishRecordingFile();
}

// The files are waited for and logged here because the loop that would otherwise reap them is then
// destroyed. The null handle makes a later StartRecording create a new loop.
void FinishRecordingsNow() {
    StopRecording();
    LogOutcomes(WaitForRecordingFiles());
    if (Recorder.Loop != nullptr) XPLMDestroyFlightLoop(Recorder.Loop);
    Recorder.Loop = nullptr;
}

const char *RecordingCaption() {
    // At 25 records a second, 1900 records are 76 seconds, shown as 01:16; minutes run on past 59.
    // The text is rebuilt only when the second changes, and the returned pointer holds until then.
    const long long seconds = Recorder.Records / RecordsPerSecond;
    if (seconds != Recorder.CaptionSeconds) {
        char caption[512];
        std::snprintf(caption, sizeof caption, "Recording %s, %02lld:%02lld", Recorder.Name.c_str(), seconds / 60,
                      seconds % 60);
        Recorder.Caption = caption;
        Recorder.CaptionSeconds = seconds;
    }
    return Recorder.Caption.c_str();
}

// The search goes by file name alone, which a recording still being written matches too, so this
// belongs before the first StartRecording. Names are gathered first because recovering adds and
// removes files in the folder being listed.
void RecoverLeftoverRecordings() {
    if (!IsPluginDirectoryUsable()) return;
    std::vector<std::string> leftovers;
    ForEachFolderName(PluginDirectory(), CollectLeftover, &leftovers);
    for (const std::string &name : leftovers) RecoverLeftover(name);
}

// Asking clears the problem, so it is told once; a newer problem replaces an older one nobody
// asked for.
RecordingProblem TakeRecordingProblem() {
    const RecordingProblem problem = Recorder.Problem;
    Recorder.Problem = RecordingProblem::None;
    return problem;
}

}  // namespace tarnwick
