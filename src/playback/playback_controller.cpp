#include "playback/playback_controller.h"

#include <cmath>
#include <cstdint>

#include "base/conversions.h"
#include "host/host_facts.h"
#include "playback/host_readings.h"
#include "playback/playback_panel.h"
#include "playback/simulator_frame.h"
#include "playback/simulator_writer.h"

namespace tarnwick {

namespace {

PlaybackPosition Position = {0, 0, false, true, false, 0.0};
int MarkedStart = 0;
int MarkedEnd = 0;
// Set when the host loaded an aircraft; the next tick renews the overrides.
bool PlaneReloaded = false;
// The frame of the record at the position, made when it was decoded.
SimulatorFrame Frame{};
// True once a loaded record was decoded into Frame; a file with no whole
// record leaves nothing to apply.
bool FrameMade = false;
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

// Where the clamps put a position, and the record it decodes.
struct ClampVerdict {
    int Index;       // the record to decode
    int ShownPoint;  // the position shown after the decode
    int Record;      // the position's record after the decode
    bool Stops;      // the position left the file: playback stops
};

// Keeps a position inside a file whose last record is lastRecord (0 or more).
// Below the first record the position shows 1 and decodes record 0; past the
// last it decodes and shows the last; arriving exactly on the last does not
// stop (PlaybackTest.PlaybackRunsIntoTheClampAtEitherEndAndStops pins
// these). Otherwise Record is decoded, itself kept inside the file. A decode of the last record, however it came
// about, leaves the position there (a file of one record shows 0 after Last:
// FileSizeTest.CountsOnlyWholeRecords pins it).
ClampVerdict ClampToFile(const PlaybackPosition &at, int lastRecord) {
    ClampVerdict verdict{};
    if (at.ShownPoint < 1) {
        verdict = {0, 1, 0, true};
    } else if (at.ShownPoint > lastRecord) {
        verdict = {lastRecord, lastRecord, lastRecord, true};
    } else {
        const int index = at.Record < 0 ? 0 : (at.Record > lastRecord ? lastRecord : at.Record);
        verdict = {index, at.ShownPoint, at.Record, false};
    }
    if (verdict.Index >= lastRecord) verdict.ShownPoint = verdict.Record = lastRecord;
    return verdict;
}

// Moves both position counters by delta; sums beyond 32 bits stop at the limit.
void MovePosition(std::int64_t delta) {
    Position.ShownPoint = SaturateToInt(Position.ShownPoint + delta);
    Position.Record = SaturateToInt(Position.Record + delta);
}

void SetPosition(int position) {
    Position.ShownPoint = position;
    Position.Record = position;
    Position.Fraction = 0.0;
    PositionShown = false;
}

void ShowPosition() {
    const int last = LastRecordIndex();
    Panel().ShowCurrentPoint(Position.ShownPoint);
    // A file of one record is at its end.
    const int progress =
        last > 0 ? TruncateToInt(static_cast<float>(Position.ShownPoint) / static_cast<float>(last) * 100.0f)
                 : (last == 0 ? 100 : 0);
    Panel().ShowProgress(progress);
    PositionShown = true;
}

// Clamps the position, decodes the record there and makes its frame after
// reading the host, then shows the position.
// Nothing was loaded, or the file lost the record: nothing to decode, and
// playback cannot run.
void ShowNothingLoaded() {
    SetPosition(0);
    Position.Running = false;
    FrameMade = false;
    ShowPosition();
}

void LoadRecordAtPosition() {
    if (RecordAt(0) == nullptr) {
        ShowNothingLoaded();
        return;
    }
    const ClampVerdict verdict = ClampToFile(Position, LastRecordIndex());
    const unsigned char *record = RecordAt(verdict.Index);
    if (record == nullptr) {
        ShowNothingLoaded();
        return;
    }
    Position.ShownPoint = verdict.ShownPoint;
    Position.Record = verdict.Record;
    if (verdict.Stops) {
        Position.Running = false;
        Position.Fraction = 0.0;
    }
    DecodeDataPoint(record, AroundValues[1]);
    const HostReadings readings = ReadHostReadings();
    Frame = MakeFrame(AroundValues[1], ReadAircraftLimits(), readings);
    FrameMade = true;
    AroundIndex = -1;
    WindowsShowFrame = false;
    ShowPosition();
}

// The records around Frame's, decoded when Frame's record changed.
const RecordsAround &RecordsAroundFrame() {
    const int index = Position.Record < 0 ? 0 : Position.Record;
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

// From X-Plane 11 on, the frame at the playback time between Frame's record
// and the next; below, Frame as it is.
void WriteFrameAtPlaybackTime() {
    if (!IsXPlane11OrLater()) {
        WriteFrame(Frame);
        return;
    }
    SimulatorFrame frame = Frame;
    PlaceBetweenRecords(frame, RecordsAroundFrame(), Position.Fraction);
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
    Position.Fraction = 0.0;
    LoadRecordAtPosition();
    ApplyFrame();
}

// Shows Frame's record in the data windows once, and writes the frame at
// the playback time between it and the next.
void ApplySmoothFrame() {
    if (!HasFrameToApply()) return;
    // A position set without a decode (after a load, say) is shown with the frame.
    if (!PositionShown) ShowPosition();
    if (!WindowsShowFrame) {
        Panel().RefreshDataWindows();
        WindowsShowFrame = true;
    }
    WriteFrameAtPlaybackTime();
}

void RenewOverridesAfterReload() {
    if (!PlaneReloaded) return;
    SetOverrides(false);
    SetOverrides(true);
    PlaneReloaded = false;
}

// Moves the playback time by records (of the file's index), carrying the
// part of a record over; whole records move the position as ticks do.
void MovePlaybackTime(double records, bool looping) {
    const double at = Position.Fraction + records;
    double whole = std::floor(at);
    Position.Fraction = at - whole;
    if (whole == 0.0) return;
    // Far beyond the file either way is as good as the 32-bit limit.
    if (whole > 4294967296.0) whole = 4294967296.0;
    if (whole < -4294967296.0) whole = -4294967296.0;
    MovePosition(static_cast<std::int64_t>(whole));
    if (Position.Forward && looping && Position.Record >= MarkedEnd) SetPosition(MarkedStart);
    if (!Position.Forward && looping && Position.Record <= MarkedStart) SetPosition(MarkedEnd);
    LoadRecordAtPosition();
}

// True when a file is loaded; otherwise tells the user so.
bool RequireDataFile() {
    if (IsFileLoaded()) return true;
    Panel().ReportProblem(PlaybackProblem::NoDataFile);
    return false;
}

void AdvanceOneTick(int multiplier, bool looping) {
    if (Position.Forward) {
        MovePosition(multiplier);
        if (looping && Position.Record >= MarkedEnd) SetPosition(MarkedStart);
    } else {
        MovePosition(-static_cast<std::int64_t>(multiplier));
        if (looping && Position.Record <= MarkedStart) SetPosition(MarkedEnd);
    }
}

// Shows and applies the position a step landed on; the next tick applies it
// once more and stops. Running is set between the decode and the write, so
// that a clamp at the decode does not stop the pending tick
// (PlaybackTest.StepButtonsApplyAtOnceAndStopAfterOnePendingTick pins it).
void FinishStep() {
    Position.Fraction = 0.0;
    LoadRecordAtPosition();
    Position.SingleStep = true;
    Position.Running = true;
    ApplyFrame();
}

void StepTo(bool forward, int position) {
    Position.Forward = forward;
    SetPosition(position);
    FinishStep();
}

void Play(bool forward, bool looping) {
    if (!RequireDataFile()) return;
    Position.Forward = forward;
    if (looping) SetPosition(forward ? MarkedStart : MarkedEnd);
    Position.Running = true;
    Position.SingleStep = false;
}

void SetSegmentMarks(int start, int end) {
    MarkedStart = start;
    MarkedEnd = end;
    Panel().ShowSegmentStart(MarkedStart);
    Panel().ShowSegmentEnd(MarkedEnd);
    Panel().ShowProgress(0);
}

}  // namespace

void ResetPlayback() {
    Position = {0, 0, false, true, false, 0.0};
    PlaneReloaded = false;
    FrameMade = false;
    AroundIndex = -1;
}

const PlaybackPosition &CurrentPosition() { return Position; }

int SegmentStart() { return MarkedStart; }

int SegmentEnd() { return MarkedEnd; }

const DataPointValues &ShownRecord() { return Frame.Shown; }

void PlaybackTick(int multiplier, bool looping) {
    RenewOverridesAfterReload();
    AdvanceOneTick(multiplier, looping);
    LoadAndApply();
    if (Position.SingleStep) Position.Running = false;
}

void PlaybackFrame(double elapsedSeconds, int multiplier, bool looping) {
    if (Position.SingleStep) {
        PlaybackTick(multiplier, looping);
        return;
    }
    RenewOverridesAfterReload();
    const double direction = Position.Forward ? 1.0 : -1.0;
    const double records = elapsedSeconds * RecordsPerSecond * static_cast<double>(multiplier) * direction;
    if (std::isfinite(records)) MovePlaybackTime(records, looping);
    if (!FrameMade && IsFileLoaded()) LoadRecordAtPosition();
    ApplySmoothFrame();
}

void GoToFirst() {
    Position.Running = false;
    if (!RequireDataFile()) return;
    StepTo(false, 0);
}

// Unlike the other steps, Running is set before the decode: a step back that
// hits the first record stops at once
// (PlaybackTest.StepButtonsApplyAtOnceAndStopAfterOnePendingTick pins it).
void StepBack(int increment) {
    if (!RequireDataFile()) return;
    Position.Forward = false;
    Position.SingleStep = true;
    Position.Running = true;
    MovePosition(-static_cast<std::int64_t>(increment));
    LoadAndApply();
}

void PlayBackward(bool looping) { Play(false, looping); }

void StopPlayback() {
    if (!RequireDataFile()) return;
    Position.Running = false;
}

void PlayForward(bool looping) { Play(true, looping); }

void StepForward(int increment) {
    if (!RequireDataFile()) return;
    Position.Forward = true;
    MovePosition(increment);
    FinishStep();
}

void GoToLast() {
    if (!RequireDataFile()) return;
    StepTo(true, LastRecordIndex());
}

// Goto above the last record goes to the one before it, as it always has
// (PlaybackTest.GotoClampsItsTargetToTheFile pins it).
void GoToDataPoint(int target) {
    if (!RequireDataFile()) return;
    const int last = LastRecordIndex();
    if (target < 1) target = 1;
    if (target > last) target = last - 1;
    SetPosition(target);
    LoadAndApply();
}

void MarkSegmentStart() {
    if (Position.ShownPoint >= MarkedEnd) {
        Panel().ReportProblem(PlaybackProblem::SegmentRange);
        return;
    }
    MarkedStart = Position.ShownPoint;
    Panel().ShowSegmentStart(MarkedStart);
}

void MarkSegmentEnd() {
    if (Position.ShownPoint <= MarkedStart) {
        Panel().ReportProblem(PlaybackProblem::SegmentRange);
        return;
    }
    MarkedEnd = Position.ShownPoint;
    Panel().ShowSegmentEnd(MarkedEnd);
}

void StopPlaybackSilently() { Position.Running = false; }

void NotePlaneReloaded() { PlaneReloaded = true; }

void ClearSegmentMarks() { SetSegmentMarks(0, 0); }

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
    SetSegmentMarks(1, LastRecordIndex());
}

SaveResult SaveMarkedSegment(const char *path) { return StartSegmentSave(path, MarkedStart, MarkedEnd); }

}  // namespace tarnwick
