#include "playback/playback_controller.h"

#include <cstdint>

#include "base/conversions.h"
#include "playback/data_point_decoder.h"
#include "playback/playback_panel.h"
#include "playback/simulator_writer.h"

namespace tarnwick {

int CurrentPoint = 0;
int CurrentRecord = 0;
int SegmentStart = 0;
int SegmentEnd = 0;
int Running = 0;
unsigned char Forward = 1;
int SingleStep = 0;
unsigned char PlaneReloaded = 0;

namespace {

// Moves both position counters by delta; sums beyond 32 bits stop at the limit.
void MovePosition(std::int64_t delta) {
    CurrentPoint = SaturateToInt(CurrentPoint + delta);
    CurrentRecord = SaturateToInt(CurrentRecord + delta);
}

void SetPosition(int position) {
    CurrentPoint = position;
    CurrentRecord = position;
}

void LoadAndApply() {
    LoadCurrentDataPoint();
    ApplyCurrentDataPoint();
}

// True when a file is loaded; otherwise tells the user so.
bool RequireDataFile() {
    if (DataFile != nullptr) return true;
    Panel().ReportProblem(PlaybackProblem::NoDataFile);
    return false;
}

void AdvanceOneTick(int multiplier) {
    const bool looping = Panel().IsLoopingOn() != 0;
    if (Forward) {
        MovePosition(multiplier);
        if (looping && CurrentRecord >= SegmentEnd) SetPosition(SegmentStart);
    } else {
        MovePosition(-static_cast<std::int64_t>(multiplier));
        if (looping && CurrentRecord <= SegmentStart) SetPosition(SegmentEnd);
    }
}

// Shows and applies the position a step landed on; the next tick applies it
// once more and stops.
void FinishStep() {
    LoadCurrentDataPoint();
    SingleStep = 1;
    Running = 1;
    ApplyCurrentDataPoint();
}

void StepTo(unsigned char forward, int position) {
    Forward = forward;
    SetPosition(position);
    FinishStep();
}

void Play(unsigned char forward) {
    if (!RequireDataFile()) return;
    Forward = forward;
    if (Panel().IsLoopingOn()) SetPosition(forward ? SegmentStart : SegmentEnd);
    Running = 1;
    SingleStep = 0;
}

void SetSegmentMarks(int start, int end) {
    SegmentStart = start;
    SegmentEnd = end;
    Panel().ShowSegmentStart(SegmentStart);
    Panel().ShowSegmentEnd(SegmentEnd);
    Panel().ShowProgress(0);
}

}  // namespace

void PlaybackTick() {
    if (PlaneReloaded) {
        SetOverrides(0);
        SetOverrides(1);
        PlaneReloaded = 0;
    }
    AdvanceOneTick(Panel().ReadTimeMultiplier());
    LoadAndApply();
    if (SingleStep) Running = 0;
}

void GoToFirst() {
    Running = 0;
    if (!RequireDataFile()) return;
    StepTo(0, 0);
}

void StepBack() {
    if (!RequireDataFile()) return;
    Forward = 0;
    const int increment = Panel().ReadSkipIncrement();
    SingleStep = 1;
    Running = 1;
    MovePosition(-static_cast<std::int64_t>(increment));
    LoadAndApply();
}

void PlayBackward() { Play(0); }

void Stop() {
    if (!RequireDataFile()) return;
    Running = 0;
}

void PlayForward() { Play(1); }

void StepForward() {
    if (!RequireDataFile()) return;
    Forward = 1;
    MovePosition(Panel().ReadSkipIncrement());
    FinishStep();
}

void GoToLast() {
    if (!RequireDataFile()) return;
    StepTo(1, LastRecord);
}

void GoToDataPoint(int target) {
    if (!RequireDataFile()) return;
    if (target < 1) target = 1;
    if (target > LastRecord) target = LastRecord - 1;
    SetPosition(target);
    LoadAndApply();
}

void MarkSegmentStart() {
    if (CurrentPoint >= SegmentEnd) {
        Panel().ReportProblem(PlaybackProblem::SegmentRange);
        return;
    }
    SegmentStart = CurrentPoint;
    Panel().ShowSegmentStart(SegmentStart);
}

void MarkSegmentEnd() {
    if (CurrentPoint <= SegmentStart) {
        Panel().ReportProblem(PlaybackProblem::SegmentRange);
        return;
    }
    SegmentEnd = CurrentPoint;
    Panel().ShowSegmentEnd(SegmentEnd);
}

void EndPlayback() { Running = 0; }

void NotePlaneReloaded() { PlaneReloaded = 1; }

void ClearSegmentMarks() { SetSegmentMarks(0, 0); }

LoadResult OpenDataFile(const char *path) {
    const LoadResult result = LoadDataFile(path);
    // With no file loaded any more, playback ends: its ticks would only repeat
    // the no-file message, 25 times a second, over the message that says why.
    if (!IsLoaded(result))
        EndPlayback();
    else
        LoadCurrentDataPoint();
    return result;
}

void SelectWholeFile() {
    SetPosition(0);
    SetSegmentMarks(1, LastRecord);
}

}  // namespace tarnwick
