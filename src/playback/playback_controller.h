#pragma once
// Playback: carries out the control window's commands and the clock's
// advance through the transport (transport.h), reads the host, makes and
// writes the frame of the record at the position, and shows it.
#include "data/data_file_store.h"
#include "data/data_point.h"
#include "playback/transport.h"

namespace tarnwick {

// Stopped at record 0, forward, no segment; at start.
void ResetPlayback();
// The record at the position as the data windows show it (throttles scaled).
const DataPointValues &ShownRecord();

// One flight-loop step while Running: moves by multiplier records (wrapping
// inside the segment when looping), then applies the record there.
void PlaybackTick(int multiplier, bool looping);
// One frame of smooth playback while Running (X-Plane 11 and later), before
// the flight model: the playback time moves on by the elapsed seconds times
// the simulator's time acceleration times the multiplier, at the file's 25
// records a second (wrapping inside the segment when looping, either way;
// stopping at the file's ends); the record at that time is shown. While the
// simulator is paused or plays its own replay playback stands still and
// nothing is written; after the replay the aircraft is taken back. A
// pending step of a step button moves one whole multiplier, as a tick does.
void AdvancePlaybackFrame(double elapsedSeconds, int multiplier, bool looping);
// After the flight model: writes the frame AdvancePlaybackFrame made, between
// the record shown and the next at the playback time.
void WriteDueFrame();
// Both, in one call.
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
// Fly From Here: playback stops and the aircraft is handed to the simulator
// at the playback time with its recorded state (position, attitude, q,
// velocity, body rates, throttles, gear and flaps), every override off. The
// next transport command takes it back.
void FlyFromHere();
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
