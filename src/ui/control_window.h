#pragma once
// The control window, from which the user drives playback, and the set of
// three windows (it and the two data windows) that one Run builds.

namespace tarnwick {

// True while the windows of the last Run exist and Quit has not retired them.
bool AreWindowsInUse();
// No windows in use; at start.
void ResetWindowState();
// Builds a fresh control window, shown, and the two data windows, hidden, destroying any earlier ones.
void BuildWindows();
// Destroys all three windows (at stop, and before new ones are built).
void DestroyWindows();
// Shows the control window again if it was closed.
void ShowControlWindow();
// Hides all three windows for a Quit: they are no longer in use, and the
// next Run builds new ones.
void RetireWindows();
// Hides all three windows as the close box does: they stay in use, and the
// next Run shows the control window again.
void HideWindowsUntilRun();
// Every flight-loop call: reports the saves that finished on the worker
// thread, and the file name caption says "Saving…" while one runs.
void ShowSaveProgress();
// The file caption: "Recording NAME, MM:SS" while recording, else the
// loaded file's name (set only when it changes).
void RefreshFileCaption();
// True when the control window is on screen.
bool IsControlWindowShown();

// The time multiplier typed in the control window (records per tick; text that is no number reads 0).
int ReadTimeMultiplier();
// True when the loop check box is ticked.
bool IsLoopingOn();

}  // namespace tarnwick
