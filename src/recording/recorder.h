#pragma once
// Records the flight the user flies: every frame the simulator's datarefs
// are read back into a record (the writer's conversions inverted), the
// records at exact 0.04 s steps of the simulator's time go to
// NAME.frd.recording in the plug-in's folder, and Stop makes it NAME.frd.
// NAME is the local date and time the recording started.

namespace tarnwick {

// True from StartRecording to StopRecording.
bool IsRecording();
// Starts a recording; false when the plug-in's folder is not usable.
bool StartRecording();
// Ends the recording: the worker makes NAME.frd without the main thread waiting.
void StopRecording();
// Ends the recording and waits until every recording file is whole (disable, shutdown).
void FinishRecordingsNow();
// "Recording NAME, MM:SS" (the time recorded so far), while recording.
const char *RecordingCaption();
// Makes whole every NAME.frd.recording a crash left in the plug-in's folder
// and renames it NAME.frd, with a line in the log for each.
void RecoverLeftoverRecordings();

// What went wrong with recording since it was last asked, for the user.
enum class RecordingProblem { None, NotWritten, Full };
RecordingProblem TakeRecordingProblem();

}  // namespace tarnwick
