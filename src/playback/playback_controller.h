#pragma once
// The transport: playback position and mode, the named commands the control
// window gives, and the advance on each flight-loop call.
#include "data/data_file_store.h"

namespace tarnwick {

extern int CurrentPoint;
extern int CurrentRecord;
extern int SegmentStart;
extern int SegmentEnd;
extern int Running;
extern unsigned char Forward;
extern int SingleStep;
// Set when the host loaded an aircraft; the next tick renews the overrides.
extern unsigned char PlaneReloaded;

// One flight-loop step while Running is set.
void PlaybackTick();

// The control window's commands. Each one that needs a loaded file reports
// NoDataFile without one.
void GoToFirst();
void StepBack();
void PlayBackward();
void Stop();
void PlayForward();
void StepForward();
void GoToLast();
void GoToDataPoint(int target);
void MarkSegmentStart();
void MarkSegmentEnd();

// Ends playback without a word (Quit, a failed load).
void EndPlayback();
void NotePlaneReloaded();
// Both marks to 0 and the progress bar to 0, for freshly built windows.
void ClearSegmentMarks();
// Loads the file at path; a failed load ends playback, a good one decodes
// the current record (the caller reports the result).
LoadResult OpenDataFile(const char *path);
// After a good load: position 0, the segment the whole file (1 to LastRecord).
void SelectWholeFile();

}  // namespace tarnwick
