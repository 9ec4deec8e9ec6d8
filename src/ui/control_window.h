#pragma once
// The control window: its widgets, its handler, which gives playback its
// commands, and the set of windows one Run builds.
#include "XPWidgetDefs.h"

namespace tarnwick {

extern XPWidgetID ControlWindow, ControlSubWindow, OpenFileButton, GotoButton, GotoField, FlightDataButton,
    EngineDataButton, SkipIncCaption, SkipIncField, TimeMultCaption, TimeMultField, FirstButton, SkipBackButton,
    PlayBackwardButton, StopButton, PlayForwardButton, SkipForwardButton, LastButton, ProgressBar,
    MarkStartButton, SegmentStartField, SegmentEndField, MarkEndButton, SaveSegmentButton, LoopCaption,
    LoopCheckbox, FileNameCaption;

// 1 while the windows of the last Run exist and have not been hidden by Quit.
extern int WindowsCreated;

// Builds the window and hands playback its panel.
void CreateControlWindow(int left, int top, int width, int height);
int ControlWindowHandler(XPWidgetMessage message, XPWidgetID widget, intptr_t param1, intptr_t param2);
void SetPlaybackButtonsEnabled(int enabled);
// 1 when the loop check box is ticked.
int IsLoopingOn();

// A fresh control window and the two data windows, hidden (after destroying
// any earlier ones).
void BuildWindows();
void DestroyWindows();
// Shows the control window again if it was closed.
void ShowControlWindow();
// Hides all three windows for a Quit.
void HideWindows();
// Hides all three windows as the close box does: they stay built, and the
// next Run shows the control window again.
void CloseWindows();
// 1 when the control window is on screen.
int IsControlWindowShown();

}  // namespace tarnwick
