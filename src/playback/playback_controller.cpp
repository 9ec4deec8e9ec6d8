#include "playback/playback_controller.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "base/conversions.h"
#include "host/host_facts.h"
#include "host/simulator_log.h"
#include "playback/host_readings.h"
#include "playback/playback_panel.h"
#include "playback/simulator_frame.h"
#include "playback/simulator_writer.h"

namespace tarnwick {

namespace {

// Set when the host loaded an aircraft; the next tick renews the overrides.
bool PlaneReloaded = false;
// The frame of the record at the position, made when it was decoded.
SimulatorFrame Frame{};
// True once a loaded record was decoded into Frame; a file with no whole
// record leaves nothing to apply.
bool FrameMade = false;
// The record Frame was decoded from: a position that jumped elsewhere
// without a decode (a load, a looping Play) decodes its own before a frame.
int FrameRecord = -1;
// Smooth playback: the frame made before the flight model, written after it.
bool FrameDue = false;
// What playback last waited for, and the time acceleration it last told
// the log of.
enum class Waiting { Nothing, Pause, Replay };
// The attitude written last and the playback time it stood at; the
// playback time the clock has moved since, in records and simulated seconds.
struct DrawnAttitude {
    FrameAttitude Attitude;
    FrameBodyRates Rates;
    double PlaybackTime;  // records
    bool Valid;
};
DrawnAttitude LastDrawn{};
double RecordsSinceDrawn = 0.0;
double SecondsSinceDrawn = 0.0;
Waiting WaitingFor = Waiting::Nothing;
int LoggedSpeed = 1;
// Smooth playback: the records around Frame's, decoded once per record.
// Slot 0 the one before, 1 Frame's own, 2 the next, 3 the one after; null
// past the file's ends (the next is Frame's own at the last record).
DataPointValues AroundValues[4];
RecordsAround Around{};
int AroundIndex = -1;  // the record Around was decoded for
// The data windows show Frame's record already.
bool WindowsShowFrame = false;
// The Goto field and the progress bar show the position already.
bool PositionShown = false;

void SetPosition(int position) {
    JumpTo(position);
    PositionShown = false;
}

void ShowPosition() {
    const int last = LastRecordIndex();
    const int shown = CurrentPosition().ShownPoint;
    Panel().ShowCurrentPoint(shown);
    // A file of one record is at its end.
    const int progress = last > 0 ? TruncateToInt(static_cast<float>(shown) / static_cast<float>(last) * 100.0f)
                                  : (last == 0 ? 100 : 0);
    Panel().ShowProgress(progress);
    PositionShown = true;
}

// Nothing was loaded, or the file lost the record: nothing to decode, and
// playback cannot run.
void ShowNothingLoaded() {
    StandInNoFile();
    FrameMade = false;
    FrameRecord = -1;
    ShowPosition();
}

// Clamps the position, decodes the record there and makes its frame after
// reading the host, then shows the position.
void LoadRecordAtPosition() {
    if (RecordAt(0) == nullptr) {
        ShowNothingLoaded();
        return;
    }
    const ClampVerdict verdict = SettleInFile(LastRecordIndex());
    const unsigned char *record = RecordAt(verdict.Index);
    if (record == nullptr) {
        ShowNothingLoaded();
        return;
    }
    DecodeDataPoint(record, AroundValues[1]);
    const HostReadings readings = ReadHostReadings();
    Frame = MakeFrame(AroundValues[1], ReadAircraftLimits(), readings);
    FrameMade = true;
    FrameRecord = verdict.Index;
    AroundIndex = -1;
    WindowsShowFrame = false;
    ShowPosition();
}

// The records around Frame's, decoded when Frame's record changed.
const RecordsAround &RecordsAroundFrame() {
    const int index = FrameRecord < 0 ? 0 : FrameRecord;
    if (AroundIndex == index) return Around;
    const int last = LastRecordIndex();
    const auto decoded = [last](int at, DataPointValues &values) -> const DataPointValues * {
        const unsigned char *record = at < 0 || at > last ? nullptr : RecordAt(at);
        if (record == nullptr) return nullptr;
        DecodeDataPoint(record, values);
        return &values;
    };
    Around.Before = decoded(index - 1, AroundValues[0]);
    Around.From = &AroundValues[1];
    Around.To = decoded(index + 1, AroundValues[2]);
    if (Around.To == nullptr) Around.To = Around.From;
    Around.After = decoded(index + 2, AroundValues[3]);
    AroundIndex = index;
    return Around;
}

// The playback time in records: the record and the part of a record played.
double PlaybackTime() { return static_cast<double>(FrameRecord) + CurrentPosition().Fraction; }

// The body rates of the turn the aircraft was drawn in since the frame
// before, when the clock moved the playback time on from there: what the
// simulator's flight model goes on from when it takes the aircraft. A
// recording whose attitude kinks at a record turns the curve's own rates
// within a frame; the aircraft's rotation is the one drawn. The same frame
// written again (Fly From Here) keeps its rates. After a jump, a step or a
// first frame, the curve's own rates.
void TakeRatesFromTheTurnDrawn(SimulatorFrame &frame) {
    const double time = PlaybackTime();
    const bool again = LastDrawn.Valid && SecondsSinceDrawn == 0.0 && time == LastDrawn.PlaybackTime;
    const bool followsOn = LastDrawn.Valid && SecondsSinceDrawn > 0.0 &&
                           std::fabs(time - LastDrawn.PlaybackTime - RecordsSinceDrawn) < 1e-6;
    if (again) {
        frame.Rates = LastDrawn.Rates;
    } else if (followsOn) {
        const FrameAttitude &from = LastDrawn.Attitude, &to = frame.Attitude;
        const auto rate = [](float a, float b) {
            return std::remainder(static_cast<double>(b) - static_cast<double>(a), 360.0) / SecondsSinceDrawn;
        };
        frame.Rates =
            BodyRatesOf(to, rate(from.Pitch, to.Pitch), rate(from.Roll, to.Roll), rate(from.Heading, to.Heading));
    }
    LastDrawn = {frame.Attitude, frame.Rates, time, true};
    RecordsSinceDrawn = SecondsSinceDrawn = 0.0;
}

// From X-Plane 11 on, the frame at the playback time between Frame's record
// and the next; below, Frame as it is.
void WriteFrameAtPlaybackTime() {
    if (!IsXPlane11OrLater()) {
        WriteFrame(Frame);
        return;
    }
    SimulatorFrame frame = Frame;
    PlaceBetweenRecords(frame, RecordsAroundFrame(), CurrentPosition().Fraction);
    TakeRatesFromTheTurnDrawn(frame);
    WriteFrame(frame);
}

// True when there is a frame to apply; otherwise tells the user why not.
bool HasFrameToApply() {
    if (!IsFileLoaded()) {
        Panel().ReportProblem(WasFileCutShort() ? PlaybackProblem::FileCutShort : PlaybackProblem::NoDataFile);
        return false;
    }
    if (!FrameMade) {
        Panel().ReportProblem(PlaybackProblem::NoDataPoints);
        return false;
    }
    return true;
}

// Shows the frame in the data windows and writes it into the simulator.
void ApplyFrame() {
    if (!HasFrameToApply()) return;
    Panel().RefreshDataWindows();
    WindowsShowFrame = true;
    WriteFrameAtPlaybackTime();
}

void LoadAndApply() {
    ClearFraction();
    LoadRecordAtPosition();
    ApplyFrame();
}

// True when Frame is the record at the position (a jump without a decode
// leaves it elsewhere).
bool FrameIsAtPosition() { return FrameMade && FrameRecord == CurrentPosition().Record; }

// A start is a jump: a position set without a decode gets its own record
// before a frame is made there.
void DecodeAtPositionIfElsewhere() {
    if (IsFileLoaded() && !FrameIsAtPosition()) LoadRecordAtPosition();
}

// Shows Frame's record in the data windows once, and marks the frame at the
// playback time due for writing after the flight model.
void ShowSmoothFrame() {
    if (!HasFrameToApply()) return;
    // A position set without a decode (after a load, say) is shown with the frame.
    if (!PositionShown) ShowPosition();
    if (!WindowsShowFrame) {
        Panel().RefreshDataWindows();
        WindowsShowFrame = true;
    }
    FrameDue = true;
}

void RenewOverridesAfterReload() {
    if (!PlaneReloaded) return;
    SetOverrides(false);
    SetOverrides(true);
    PlaneReloaded = false;
}

// True when a file is loaded; otherwise tells the user so.
// A transport command after Fly From Here takes the aircraft back, as Run does.
bool RequireDataFile() {
    if (!IsFileLoaded()) {
        Panel().ReportProblem(PlaybackProblem::NoDataFile);
        return false;
    }
    if (!IsAircraftHeld()) SetOverrides(true);
    return true;
}

// Shows and applies the position a step landed on; the next tick applies it
// once more and stops. Running is set between the decode and the write, so
// that a clamp at the decode does not stop the pending tick
// (PlaybackTest.StepButtonsApplyAtOnceAndStopAfterOnePendingTick pins it).
void FinishStep() {
    ClearFraction();
    LoadRecordAtPosition();
    SetSingleStep(true);
    SetRunning(true);
    ApplyFrame();
}

void StepTo(bool forward, int position) {
    SetDirection(forward);
    SetPosition(position);
    FinishStep();
}

void Play(bool forward, bool looping) {
    if (!RequireDataFile()) return;
    StartPlaying(forward, looping);
    if (looping) PositionShown = false;
}

void ShowSegmentMarks(int start, int end) {
    SetSegmentMarks(start, end);
    Panel().ShowSegmentStart(start);
    Panel().ShowSegmentEnd(end);
    Panel().ShowProgress(0);
}

// Tells the log once when playback starts or stops waiting for the
// simulator's pause or replay, and when it follows a new time acceleration.
void LogClock(const SimulatorClock &clock) {
    const Waiting now = clock.InReplay ? Waiting::Replay : (clock.Paused ? Waiting::Pause : Waiting::Nothing);
    if (now != WaitingFor) {
        if (now == Waiting::Pause) WriteLogLine("playback waits: the simulator is paused");
        if (now == Waiting::Replay) WriteLogLine("playback waits and writes nothing: the simulator plays its replay");
        if (now == Waiting::Nothing)
            WriteLogLine(WaitingFor == Waiting::Replay ? "playback goes on after the replay and takes the aircraft back"
                                                       : "playback goes on after the pause");
    }
    if (now == Waiting::Nothing && clock.Speed != LoggedSpeed) {
        char line[96];
        std::snprintf(line, sizeof line, "playback follows the simulator's time acceleration: %dx", clock.Speed);
        WriteLogLine(line);
        LoggedSpeed = clock.Speed;
    }
}

// False while playback waits for the simulator's clock. After its own
// replay the simulator hands the aircraft back: the overrides are set again.
bool FollowSimulatorClock(const SimulatorClock &clock) {
    LogClock(clock);
    const Waiting before = WaitingFor;
    WaitingFor = clock.InReplay ? Waiting::Replay : (clock.Paused ? Waiting::Pause : Waiting::Nothing);
    if (WaitingFor != Waiting::Nothing) return false;
    if (before == Waiting::Replay && IsAircraftHeld()) SetOverrides(true);
    return true;
}

// A pending step of a step button: one whole multiplier, as a tick.
void AdvancePendingStep(int multiplier, bool looping) {
    MoveOneTick(multiplier, looping);
    ClearFraction();
    LoadRecordAtPosition();
    ShowSmoothFrame();
    EndTick();
}

}  // namespace

void ResetPlayback() {
    ResetTransport();
    PlaneReloaded = false;
    FrameMade = false;
    FrameRecord = -1;
    FrameDue = false;
    AroundIndex = -1;
    WaitingFor = Waiting::Nothing;
    LoggedSpeed = 1;
    LastDrawn = {};
    RecordsSinceDrawn = SecondsSinceDrawn = 0.0;
}

const DataPointValues &ShownRecord() { return Frame.Shown; }

void PlaybackTick(int multiplier, bool looping) {
    RenewOverridesAfterReload();
    MoveOneTick(multiplier, looping);
    LoadAndApply();
    EndTick();
}

void AdvancePlaybackFrame(double elapsedSeconds, int multiplier, bool looping) {
    FrameDue = false;
    const SimulatorClock clock = ReadSimulatorClock();
    if (!FollowSimulatorClock(clock)) return;
    RenewOverridesAfterReload();
    if (CurrentPosition().SingleStep) {
        AdvancePendingStep(multiplier, looping);
        return;
    }
    DecodeAtPositionIfElsewhere();
    const double direction = CurrentPosition().Forward ? 1.0 : -1.0;
    const double seconds = elapsedSeconds * static_cast<double>(clock.Speed);
    const double records = seconds * RecordsPerSecond * static_cast<double>(multiplier) * direction;
    if (std::isfinite(records)) {
        if (MovePlaybackTime(records, looping)) LoadRecordAtPosition();
        RecordsSinceDrawn += records;
        SecondsSinceDrawn += seconds;
    }
    if (!FrameMade && IsFileLoaded()) LoadRecordAtPosition();
    ShowSmoothFrame();
}

void WriteDueFrame() {
    if (!FrameDue) return;
    FrameDue = false;
    WriteFrameAtPlaybackTime();
}

void PlaybackFrame(double elapsedSeconds, int multiplier, bool looping) {
    AdvancePlaybackFrame(elapsedSeconds, multiplier, looping);
    WriteDueFrame();
}

void GoToFirst() {
    SetRunning(false);
    if (!RequireDataFile()) return;
    StepTo(false, 0);
}

// Unlike the other steps, Running is set before the decode: a step back that
// hits the first record stops at once
// (PlaybackTest.StepButtonsApplyAtOnceAndStopAfterOnePendingTick pins it).
void StepBack(int increment) {
    if (!RequireDataFile()) return;
    SetDirection(false);
    SetSingleStep(true);
    SetRunning(true);
    MoveBy(-static_cast<std::int64_t>(increment));
    LoadAndApply();
}

void PlayBackward(bool looping) { Play(false, looping); }

void StopPlayback() {
    if (!RequireDataFile()) return;
    SetRunning(false);
}

void PlayForward(bool looping) { Play(true, looping); }

void StepForward(int increment) {
    if (!RequireDataFile()) return;
    SetDirection(true);
    MoveBy(increment);
    FinishStep();
}

void GoToLast() {
    if (!RequireDataFile()) return;
    StepTo(true, LastRecordIndex());
}

// Goto above the last record goes to the one before it, as it always has
// (TransportMoves.GotoClampsItsTargetAndSettlingStopsAtTheEnds and
// PlaybackTest.GotoClampsItsTargetToTheFile pin it).
void GoToDataPoint(int target) {
    if (!RequireDataFile()) return;
    GoToTarget(target, LastRecordIndex());
    PositionShown = false;
    LoadAndApply();
}

void MarkSegmentStart() {
    if (!MarkStartAtPosition()) {
        Panel().ReportProblem(PlaybackProblem::SegmentRange);
        return;
    }
    Panel().ShowSegmentStart(SegmentStart());
}

void MarkSegmentEnd() {
    if (!MarkEndAtPosition()) {
        Panel().ReportProblem(PlaybackProblem::SegmentRange);
        return;
    }
    Panel().ShowSegmentEnd(SegmentEnd());
}

void StopPlaybackSilently() { SetRunning(false); }

void FlyFromHere() {
    StopPlaybackSilently();
    FrameDue = false;
    if (!IsAircraftHeld()) return;
    DecodeAtPositionIfElsewhere();
    // The frame at the playback time, with the state the flight model goes on from.
    if (IsFileLoaded() && FrameMade) WriteFrameAtPlaybackTime();
    SetOverrides(false);
}

void NotePlaneReloaded() { PlaneReloaded = true; }

void ClearSegmentMarks() { ShowSegmentMarks(0, 0); }

LoadResult OpenDataFile(const char *path) {
    const LoadResult result = LoadDataFile(path);
    // With no file loaded any more, playback ends: its ticks would only repeat
    // the no-file message, 25 times a second, over the message that says why.
    if (!IsLoaded(result))
        StopPlaybackSilently();
    else
        LoadRecordAtPosition();
    return result;
}

void SelectWholeFile() {
    SetPosition(0);
    ShowSegmentMarks(1, LastRecordIndex());
}

SaveResult SaveMarkedSegment(const char *path) { return StartSegmentSave(path, SegmentStart(), SegmentEnd()); }

}  // namespace tarnwick
