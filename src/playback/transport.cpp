/*
 * Keeps the playback position and the marked segment as file-wide state, so there is one playback
 * at a time. A tick moves the position by whole records or by playback time, and looping then
 * wraps it between the marks. Moves don't know the file's length: SettleInFile has to follow them
 * to bring the position back inside and stop at either end.
 */
#include "playback/transport.h"

#include <cmath>

#include "base/conversions.h"

namespace tarnwick {

namespace {

PlaybackPosition Position = {0, 0, false, true, false, 0.0};
int MarkedStart = 0;
int MarkedEnd = 0;

// Far beyond the file either way is as good as the 32-bit limit.
constexpr double kFarestMove = 4294967296.0;

// Looping, a position that reached the bound it heads for wraps to the other.
void WrapInsideSegment(bool towardsEnd) {
    // The overshoot is dropped: with marks 10 and 50, a forward move to 53 lands on 10.
    if (towardsEnd && Position.Record >= MarkedEnd) JumpTo(MarkedStart);
    if (!towardsEnd && Position.Record <= MarkedStart) JumpTo(MarkedEnd);
}

}  // namespace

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
    // ShownPoint and Record may differ, as in {0, 1, 0, true} at the start; at the last record
    // they are made equal again.
    if (verdict.Index >= lastRecord) verdict.ShownPoint = verdict.Record = lastRecord;
    return verdict;
}

void ResetTransport() {
    Position = {0, 0, false, true, false, 0.0};
    MarkedStart = MarkedEnd = 0;
}

const PlaybackPosition &CurrentPosition() { return Position; }

int SegmentStart() { return MarkedStart; }

int SegmentEnd() { return MarkedEnd; }

void SetSegmentMarks(int start, int end) {
    MarkedStart = start;
    MarkedEnd = end;
}

bool MarkStartAtPosition() {
    // Refusing equality keeps the segment from becoming empty; after a reset both marks are 0, so
    // this fails until an end is set.
    if (Position.ShownPoint >= MarkedEnd) return false;
    MarkedStart = Position.ShownPoint;
    return true;
}

bool MarkEndAtPosition() {
    if (Position.ShownPoint <= MarkedStart) return false;
    MarkedEnd = Position.ShownPoint;
    return true;
}

ClampVerdict SettleInFile(int lastRecord) {
    const ClampVerdict verdict = ClampToFile(Position, lastRecord);
    Position.ShownPoint = verdict.ShownPoint;
    Position.Record = verdict.Record;
    if (verdict.Stops) {
        Position.Running = false;
        Position.Fraction = 0.0;
    }
    return verdict;
}

void StandInNoFile() {
    JumpTo(0);
    Position.Running = false;
}

void JumpTo(int position) {
    Position.ShownPoint = position;
    Position.Record = position;
    Position.Fraction = 0.0;
}

void MoveBy(std::int64_t delta) {
    // The sum is formed in 64 bits, so it can't overflow before it is saturated.
    Position.ShownPoint = SaturateToInt(Position.ShownPoint + delta);
    Position.Record = SaturateToInt(Position.Record + delta);
}

void ClearFraction() { Position.Fraction = 0.0; }

void SetDirection(bool forward) { Position.Forward = forward; }

void SetRunning(bool running) { Position.Running = running; }

void SetSingleStep(bool singleStep) { Position.SingleStep = singleStep; }

void StartPlaying(bool forward, bool looping) {
    Position.Forward = forward;
    if (looping) JumpTo(forward ? MarkedStart : MarkedEnd);
    Position.Running = true;
    // Clears single step, so a caller wanting one step must set it after this call.
    Position.SingleStep = false;
}

void MoveOneTick(int multiplier, bool looping) {
    // Widened before negating, as the lowest int has no positive counterpart.
    const std::int64_t delta = Position.Forward ? multiplier : -static_cast<std::int64_t>(multiplier);
    MoveBy(delta);
    if (looping) WrapInsideSegment(Position.Forward);
}

void EndTick() {
    if (Position.SingleStep) Position.Running = false;
}

bool MovePlaybackTime(double records, bool looping) {
    const double at = Position.Fraction + records;
    // Floor, not truncation, keeps Fraction from going negative: 0.25 moved by -0.5 gives -0.25,
    // so one record back and Fraction 0.75.
    double whole = std::floor(at);
    Position.Fraction = at - whole;
    if (whole == 0.0) return false;
    if (whole > kFarestMove) whole = kFarestMove;
    if (whole < -kFarestMove) whole = -kFarestMove;
    MoveBy(static_cast<std::int64_t>(whole));
    if (looping) WrapInsideSegment(whole > 0.0);
    return true;
}

void GoToTarget(int target, int lastRecord) {
    if (target < 1) target = 1;
    if (target > lastRecord) target = lastRecord - 1;
    JumpTo(target);
}

}  // namespace tarnwick
