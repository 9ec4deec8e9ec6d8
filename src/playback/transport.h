#pragma once
// The transport: where playback stands, which way and how it moves, and the
// marked segment. Every move of the control window's commands and of the
// clock is made here and says what changed; nothing here calls the host or
// the windows. The playback controller decodes and writes the record the
// transport stands at and shows it.
#include <cstdint>

namespace tarnwick {

// Where playback stands. ShownPoint is what the Goto field and the progress
// bar show and what the clamps and segment marks test; Record is the record
// decoded. The two move together and differ by 0 or 1: only the clamp below
// the first record sets ShownPoint to 1 and Record to 0.
struct PlaybackPosition {
    int ShownPoint;   // the position shown, records from the file's start
    int Record;       // index of the record decoded, 0 to the file's last
    bool Running;     // each flight-loop call advances playback
    bool Forward;     // the advance goes towards the file's end
    bool SingleStep;  // the next advance is the last one
    // Smooth playback: how far the playback time has gone from Record
    // towards the next record, 0 to 1 (0 after every jump and step).
    double Fraction;
};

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
// stop. Otherwise Record is decoded, itself kept inside the file. A decode
// of the last record, however it came about, leaves the position there (a
// file of one record shows 0 after Last). TransportMoves.ClampKeepsThePosition-
// InsideTheFile and PlaybackTest.PlaybackRunsIntoTheClampAtEitherEndAndStops pin these.
ClampVerdict ClampToFile(const PlaybackPosition &at, int lastRecord);

// Stopped at record 0, forward, the segment 0 to 0.
void ResetTransport();
// The position and mode now.
const PlaybackPosition &CurrentPosition();
// The segment marks: the loop's bounds and what a segment save writes (1-based, inclusive).
int SegmentStart();
int SegmentEnd();
void SetSegmentMarks(int start, int end);
// The marks at the position; false (and the mark kept) when the segment
// would not keep its start below its end.
bool MarkStartAtPosition();
bool MarkEndAtPosition();

// Applies ClampToFile for a file whose last record is lastRecord, stopping
// playback where the position left the file; returns the verdict.
ClampVerdict SettleInFile(int lastRecord);
// No file to stand in: position 0, stopped.
void StandInNoFile();

// Both counters to position, the playback time at its record.
void JumpTo(int position);
// Both counters by delta (sums beyond 32 bits stop at the limit); the
// playback time keeps its part of a record.
void MoveBy(std::int64_t delta);
// The playback time back to the start of the position's record.
void ClearFraction();
void SetDirection(bool forward);
void SetRunning(bool running);
void SetSingleStep(bool singleStep);
// Play in a direction: with looping on, from the segment's bound it starts at.
void StartPlaying(bool forward, bool looping);
// A tick's move: multiplier records in the transport's direction, then,
// looping, the wrap at the segment bound that direction heads for (the
// seed's arithmetic, kept for the simulators before X-Plane 11: a negative
// multiplier runs out of the segment; TransportMoves.TicksWrapInsideThe-
// LoopedSegmentAsTheyAlwaysHave pins it).
void MoveOneTick(int multiplier, bool looping);
// The end of a tick: a pending step stops playback.
void EndTick();
// Smooth playback: the playback time moves by records (negative: towards
// the file's start), carrying the part of a record over. Looping, it wraps
// at the segment bound it moves towards, whichever the direction. True when
// the position reached another record.
bool MovePlaybackTime(double records, bool looping);
// Goto: a target below 1 goes to 1, above the last record to the one before
// it (as it always has: TransportMoves.GotoClampsItsTargetAndSettlingStopsAtTheEnds
// pins it); the position jumps there.
void GoToTarget(int target, int lastRecord);

}  // namespace tarnwick
