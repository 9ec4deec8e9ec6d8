#pragma once
// The control window: its widgets and their enabled state.
#include "XPWidgetDefs.h"

namespace tarnwick {

extern XPWidgetID ControlWindow, ControlSubWindow, OpenFileButton, GotoButton, GotoField, FlightDataButton,
    EngineDataButton, SkipIncCaption, SkipIncField, TimeMultCaption, TimeMultField, FirstButton, SkipBackButton,
    PlayBackwardButton, StopButton, PlayForwardButton, SkipForwardButton, LastButton, ProgressBar,
    MarkStartButton, SegmentStartField, SegmentEndField, MarkEndButton, SaveSegmentButton, LoopCaption,
    LoopCheckbox, FileNameCaption;

void CreateControlWindow(int left, int top, int width, int height);
void SetPlaybackButtonsEnabled(int enabled);
void SetWidgetEnabled(XPWidgetID widget, int enabled);
// Shows an integer in a field with "%d".
void SetFieldInteger(XPWidgetID field, int value);
// 1 when the loop check box is ticked.
int IsLoopingOn();

}  // namespace tarnwick
