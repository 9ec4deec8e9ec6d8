#pragma once
// The transport: it owns the playback position and mode, carries out the
// control window's commands, advances on each flight-loop call, and makes and
// writes the frame of the record at the position.
#include "data/data_file_store.h"
#include "data/data_point.h"

namespace tarnwick {

// Where playback stands. ShownPoint is what the Goto field and the progress
// bar show and what the clamps and segment marks test; Record is the record
// decoded. The two move together and differ by 0 or 1: only the clamp below
// the first record sets ShownPoint to 1 and Record to 0.
struct PlaybackPosition {
    int ShownPoint;   // the position shown, records from the file's start
    int Record;       // index of the record decoded, 0 to LastRecordIndex()
    bool Running;     // each flight-loop call advances playback
    bool Forward;     // the advance goes towards the file's end
    bool SingleStep;  // the next advance is the last one
    // Smooth playback: how far the playback time has gone from Record
    // towards the next record, 0 to 1 (0 after every jump and step).
    double Fraction;
};

// Stopped at record 0, forward, no segment; at start.
void ResetPlayback();
// The position and mode now.
const PlaybackPosition &CurrentPosition();
// The segment marks: the loop's bounds and what a segment save writes (1-based, inclusive).
int SegmentStart();
int SegmentEnd();
// The record at the position as the data windows show it (throttles scaled).
const DataPointValues &ShownRecord();

// One flight-loop step while Running: moves by multiplier records (wrapping
// inside the segment when looping), then applies the record there.
void PlaybackTick(int multiplier, bool looping);
// One frame of smooth playback while Running (X-Plane 11 and later): the
// playback time moves on by the elapsed seconds times the multiplier, at
// the file's 25 records a second (wrapping inside the segment when looping,
// stopping at the file's ends); the record at that time is shown, and the
// frame written lies between it and the next at that time. A pending step
// of a step button moves one whole multiplier, as a tick does.
void PlaybackFrame(double elapsedSeconds, int multiplier, bool looping);

// The control window's commands. Each one that needs a loaded file reports
// NoDataFile without one.
void GoToFirst();
void StepBack(int increment);
void PlayBackward(bool looping);
void StopPlayback();
void PlayForward(bool looping);
void StepForward(int increment);
void GoToLast();
void GoToDataPoint(int target);
void MarkSegmentStart();
void MarkSegmentEnd();

// Ends playback without a word (Quit, the close box, a failed load).
void StopPlaybackSilently();
// The host loaded an aircraft: the next tick renews the overrides.
void NotePlaneReloaded();
// Both marks to 0 and the progress bar to 0, for freshly built windows.
void ClearSegmentMarks();
// Loads the file at path; a failed load ends playback, a good one decodes
// the record at the position (the caller reports the result).
LoadResult OpenDataFile(const char *path);
// After a good load: position 0, the segment the whole file (1 to LastRecordIndex()).
void SelectWholeFile();
// Saves the marked segment of the loaded file at path: from X-Plane 11 on
// on the worker thread (Started; the result comes later), below at once.
SaveResult SaveMarkedSegment(const char *path);

}  // namespace tarnwick
