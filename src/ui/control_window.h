#pragma once
// The control window: its widgets, its handler, which gives playback its
// commands, and the set of windows one Run builds.
#include <XPWidgetDefs.h>

namespace tarnwick {

// True while the windows of the last Run exist and Quit has not retired them.
bool AreWindowsInUse();
// No windows in use; at start.
void ResetWindowState();
// The time multiplier typed in the control window (records per tick; text that is no number reads 0).
int ReadTimeMultiplier();

// Builds the window and hands playback its panel.
void CreateControlWindow(int left, int top, int width, int height);
int ControlWindowHandler(XPWidgetMessage message, XPWidgetID widget, intptr_t param1, intptr_t param2);
void SetPlaybackButtonsEnabled(bool enabled);
// True when the loop check box is ticked.
bool IsLoopingOn();

// A fresh control window and the two data windows, hidden (after destroying
// any earlier ones).
void BuildWindows();
void DestroyWindows();
// Shows the control window again if it was closed.
void ShowControlWindow();
// Hides all three windows for a Quit: they are no longer in use, and the
// next Run builds new ones.
void RetireWindows();
// Hides all three windows as the close box does: they stay in use, and the
// next Run shows the control window again.
void HideWindowsUntilRun();
// True when the control window is on screen.
bool IsControlWindowShown();

}  // namespace tarnwick
