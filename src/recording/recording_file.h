#pragma once
// The files a recording grows in: NAME.frd.recording, appended by a worker
// thread of its own at least once a second, so that no file call of the
// recording blocks the simulator's main thread; at the end the worker makes
// it NAME.frd whole through the safe output. One worker per recording; a
// finished one is joined by the next reap.
#include <string>
#include <vector>

#include "data/data_point.h"

namespace tarnwick {

// What a finished recording file came to.
struct RecordingFileOutcome {
    bool Whole;         // NAME.frd holds every record handed over
    long long Records;  // records in NAME.frd
    std::string Path;   // NAME.frd
    std::string Error;  // one line, when not whole: what went wrong (the .recording file then stays)
};

// Starts a worker that creates recordingPath and appends to it.
void StartRecordingFile(const std::string &recordingPath, const std::string &finalPath);
// Hands records to the current worker (never waits for the disk).
void AppendToRecordingFile(const std::vector<DataPoint> &records);
// Asks the current worker to write the rest and make the final file; returns at once.
void FinishRecordingFile();
// Joins the workers that have finished and returns what each came to.
std::vector<RecordingFileOutcome> ReapRecordingFiles();
// Finishes every worker and waits for them (at disable and shutdown), then reaps.
std::vector<RecordingFileOutcome> WaitForRecordingFiles();
// A write problem the current worker met since the last call, or "".
std::string TakeRecordingFileProblem();

// Makes a recording file whole: its whole records (a last partial one cut)
// become finalPath through the safe output, and the recording file goes.
RecordingFileOutcome MakeRecordingWhole(const std::string &recordingPath, const std::string &finalPath);

}  // namespace tarnwick
