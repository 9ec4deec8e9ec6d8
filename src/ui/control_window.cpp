#include "ui/control_window.h"

#include <XPStandardWidgets.h>
#include <XPWidgets.h>

#include "base/host_boundary.h"
#include "playback/playback_controller.h"
#include "playback/playback_panel.h"
#include "playback/simulator_writer.h"
#include "tarnwick/version.h"
#include "ui/data_windows.h"
#include "ui/file_dialog.h"
#include "ui/message_dialog.h"
#include "widgets/widget_builders.h"
#include "widgets/widget_text.h"

namespace tarnwick {

namespace {

XPWidgetID ControlWindow = nullptr, ControlSubWindow = nullptr, OpenFileButton = nullptr, GotoButton = nullptr,
           GotoField = nullptr, FlightDataButton = nullptr, EngineDataButton = nullptr, SkipIncCaption = nullptr,
           SkipIncField = nullptr, TimeMultCaption = nullptr, TimeMultField = nullptr, FirstButton = nullptr,
           SkipBackButton = nullptr, PlayBackwardButton = nullptr, StopButton = nullptr,
           PlayForwardButton = nullptr, SkipForwardButton = nullptr, LastButton = nullptr, ProgressBar = nullptr,
           MarkStartButton = nullptr, SegmentStartField = nullptr, SegmentEndField = nullptr,
           MarkEndButton = nullptr, SaveSegmentButton = nullptr, LoopCaption = nullptr, LoopCheckbox = nullptr,
           FileNameCaption = nullptr;
// True while the windows of the last Run exist and Quit has not retired them.
bool WindowsInUse = false;

constexpr const char *WindowTitle = TARNWICK_PRODUCT_NAME " v" TARNWICK_VERSION " by Elmsworth Projects";

struct PropertySetting {
    XPWidgetPropertyID Property;
    intptr_t Value;
};

// One child of the control window: its rectangle as offsets right of the
// window's left edge and down from its top edge, its text, and the
// properties set right after it is created, in order.
struct ControlWidgetSpec {
    XPWidgetID *Handle;
    XPWidgetClass Class;
    int Left, Top, Right, Bottom;
    const char *Descriptor;
    int PropertyCount;
    PropertySetting Properties[3];
};

constexpr PropertySetting PushButton = {xpProperty_ButtonType, xpPushButton};
constexpr PropertySetting EntryField = {xpProperty_TextFieldType, xpTextEntryField};

// In creation order after the sub window, which alone depends on the
// window's size and is created on its own.
const ControlWidgetSpec ControlChildren[] = {
    {&OpenFileButton, xpWidgetClass_Button, 20, 40, 80, 62, " Open File", 1, {PushButton}},
    {&GotoButton, xpWidgetClass_Button, 95, 40, 155, 62, " Goto DP", 1, {PushButton}},
    {&GotoField, xpWidgetClass_TextField, 170, 40, 225, 62, "", 1, {EntryField}},
    {&FlightDataButton, xpWidgetClass_Button, 20, 70, 100, 92, " Flight Data", 1, {PushButton}},
    {&EngineDataButton, xpWidgetClass_Button, 110, 70, 190, 92, " Engine Data", 1, {PushButton}},
    {&SkipIncCaption, xpWidgetClass_Caption, 20, 100, 60, 122, "Skip Inc", 0, {}},
    {&SkipIncField, xpWidgetClass_TextField, 70, 100, 110, 122, "25", 1, {EntryField}},
    {&TimeMultCaption, xpWidgetClass_Caption, 120, 100, 170, 122, "Time Mult", 0, {}},
    {&TimeMultField, xpWidgetClass_TextField, 180, 100, 220, 122, "1", 1, {EntryField}},
    {&FirstButton, xpWidgetClass_Button, 20, 130, 45, 152, " |<", 1, {PushButton}},
    {&SkipBackButton, xpWidgetClass_Button, 50, 130, 75, 152, " <<", 1, {PushButton}},
    {&PlayBackwardButton, xpWidgetClass_Button, 80, 130, 105, 152, " <", 1, {PushButton}},
    {&StopButton, xpWidgetClass_Button, 110, 130, 135, 152, " Stop", 1, {PushButton}},
    {&PlayForwardButton, xpWidgetClass_Button, 140, 130, 165, 152, " >", 1, {PushButton}},
    {&SkipForwardButton, xpWidgetClass_Button, 170, 130, 195, 152, " >>", 1, {PushButton}},
    {&LastButton, xpWidgetClass_Button, 200, 130, 225, 152, " >|", 1, {PushButton}},
    {&ProgressBar,
     xpWidgetClass_Progress,
     20, 160, 225, 182,
     "",
     3,
     {{xpProperty_ProgressPosition, 0}, {xpProperty_ProgressMin, 0}, {xpProperty_ProgressMax, 100}}},
    {&MarkStartButton, xpWidgetClass_Button, 20, 190, 45, 212, " [", 1, {PushButton}},
    {&SegmentStartField, xpWidgetClass_TextField, 60, 190, 110, 212, "1", 1, {EntryField}},
    {&SegmentEndField, xpWidgetClass_TextField, 140, 190, 190, 212, "1", 1, {EntryField}},
    {&MarkEndButton, xpWidgetClass_Button, 200, 190, 225, 212, " ]", 1, {PushButton}},
    {&SaveSegmentButton, xpWidgetClass_Button, 20, 220, 100, 242, " Save Segment", 1, {PushButton}},
    {&LoopCaption, xpWidgetClass_Caption, 120, 220, 200, 242, "Loop Playback", 0, {}},
    {&LoopCheckbox,
     xpWidgetClass_Button,
     205, 220, 230, 242,
     "",
     3,
     {{xpProperty_ButtonType, xpRadioButton},
      {xpProperty_ButtonBehavior, xpButtonBehaviorCheckBox},
      {xpProperty_ButtonState, 0}}},
    {&FileNameCaption, xpWidgetClass_Caption, 10, 240, 230, 262, "", 0, {}},
};

// The eleven buttons that need a loaded file, in the order they are switched.
XPWidgetID *const PlaybackButtons[] = {
    &GotoButton,        &FirstButton, &SkipBackButton,  &PlayBackwardButton, &StopButton,        &PlayForwardButton,
    &SkipForwardButton, &LastButton,  &MarkStartButton, &MarkEndButton,      &SaveSegmentButton,
};

void SetProperties(XPWidgetID widget, const PropertySetting *settings, int count) {
    for (int i = 0; i < count; ++i) XPSetWidgetProperty(widget, settings[i].Property, settings[i].Value);
}

// --- What playback reads and shows ---------------------------------------

int ReadSkipIncrement() { return ReadFieldInteger(SkipIncField); }

void ShowCurrentPoint(int point) {
    if (GotoField != nullptr) SetFieldInteger(GotoField, point);
}

void ShowProgress(int percent) {
    if (ProgressBar != nullptr) XPSetWidgetProperty(ProgressBar, xpProperty_ProgressPosition, percent);
}

void ShowSegmentStart(int mark) { SetFieldInteger(SegmentStartField, mark); }

void ShowSegmentEnd(int mark) { SetFieldInteger(SegmentEndField, mark); }

void ReportPlaybackProblem(PlaybackProblem problem) {
    switch (problem) {
        case PlaybackProblem::NoDataFile: ShowNoDataFileMessage(); break;
        case PlaybackProblem::NoDataPoints:
            ShowMessageDialog(ErrorTitle, "The Data File holds no data points", "Please Load another Data File");
            break;
        case PlaybackProblem::SegmentRange: ShowMessageDialog(ErrorTitle, "Segment Range Error", ""); break;
    }
}

const PlaybackPanel ControlPanel = {ShowCurrentPoint, ShowProgress,       ShowSegmentStart,
                                    ShowSegmentEnd,   RefreshDataWindows, ReportPlaybackProblem};

// --- The buttons ------------------------------------------------------------

// After the load dialog's OK: the file's name and its whole range, or the
// playback buttons off when nothing was loaded.
void ShowLoadResult(const char *loadedName) {
    if (loadedName == nullptr) {
        SetPlaybackButtonsEnabled(false);
        return;
    }
    XPSetWidgetDescriptor(FileNameCaption, loadedName);
    SetPlaybackButtonsEnabled(true);
    SelectWholeFile();
}

void OpenFile() { OpenLoadDialog(ShowLoadResult); }

void GoToTypedDataPoint() { GoToDataPoint(ReadFieldInteger(GotoField)); }

// Hides the three windows, stops playback and hands the aircraft back: the
// simulator's flight model is in charge again, so nothing may be written.
void CloseControlWindow() {
    if (!WindowsInUse) return;
    StopPlaybackSilently();
    HideWindowsUntilRun();
    SetOverrides(false);
}

// The commands that take what the window's fields and check box hold.
void StepBackBySkip() { StepBack(ReadSkipIncrement()); }
void StepForwardBySkip() { StepForward(ReadSkipIncrement()); }
void PlayBackwardAsTicked() { PlayBackward(IsLoopingOn()); }
void PlayForwardAsTicked() { PlayForward(IsLoopingOn()); }

struct ButtonAction {
    XPWidgetID *Button;
    void (*Press)();
};

// What each of the control window's buttons does when pressed.
const ButtonAction ButtonActions[] = {
    {&OpenFileButton, OpenFile},
    {&GotoButton, GoToTypedDataPoint},
    {&FirstButton, GoToFirst},
    {&SkipBackButton, StepBackBySkip},
    {&PlayBackwardButton, PlayBackwardAsTicked},
    {&StopButton, StopPlayback},
    {&PlayForwardButton, PlayForwardAsTicked},
    {&SkipForwardButton, StepForwardBySkip},
    {&LastButton, GoToLast},
    {&FlightDataButton, ToggleFlightData},
    {&EngineDataButton, ToggleEngineData},
    {&MarkStartButton, MarkSegmentStart},
    {&MarkEndButton, MarkSegmentEnd},
    {&SaveSegmentButton, OpenSaveDialog},
};

// Carries out a press of one of the control window's buttons; false for a
// widget that is none of them.
bool PressButton(XPWidgetID button) {
    if (button == nullptr) return false;
    for (const ButtonAction &action : ButtonActions) {
        if (*action.Button != button) continue;
        action.Press();
        return true;
    }
    return false;
}

int HandleControlWindow(XPWidgetMessage message, intptr_t param1) {
    if (message == xpMessage_CloseButtonPushed) {
        CloseControlWindow();
        return 1;
    }
    if (message == xpMsg_PushButtonPressed) return PressButton(reinterpret_cast<XPWidgetID>(param1)) ? 1 : 0;
    return 0;
}

void DestroyWidget(XPWidgetID &widget) {
    if (widget != nullptr) XPDestroyWidget(widget, 1);
    widget = nullptr;
}

}  // namespace

void CreateControlWindow(int left, int top, int width, int height) {
    const int right = left + width;
    const int bottom = top - height;
    ControlWindow = CreateMainWindow(left, top, right, bottom, WindowTitle);
    XPSetWidgetProperty(ControlWindow, xpProperty_MainWindowHasCloseBoxes, 1);
    ControlSubWindow = CreateSubWindow(ControlWindow, left + 10, top - 30, right - 10, bottom + 10);

    for (const ControlWidgetSpec &spec : ControlChildren) {
        *spec.Handle = CreateChild(ControlWindow, spec.Class, left + spec.Left, top - spec.Top, left + spec.Right,
                                   top - spec.Bottom, spec.Descriptor);
        SetProperties(*spec.Handle, spec.Properties, spec.PropertyCount);
    }

    SetPlaybackButtonsEnabled(false);
    XPAddWidgetCallback(ControlWindow, ControlWindowHandler);
    SetPlaybackPanel(ControlPanel);
}

int ControlWindowHandler(XPWidgetMessage message, XPWidgetID, intptr_t param1, intptr_t) {
    return GuardHostCall(0, [&] { return HandleControlWindow(message, param1); });
}

void BuildWindows() {
    DestroyWindows();
    CreateControlWindow(300, 600, 245, 260);
    CreateFlightDataWindow(660, 610, 200, 590);
    CreateEngineDataWindow(110, 310, 540, 220);
    XPHideWidget(FlightDataWindow);
    XPHideWidget(EngineDataWindow);
    WindowsInUse = true;
}

// Windows hidden by a Quit are not used again; they go when new ones are
// built or the plug-in stops, so nothing is left behind in the host.
void DestroyWindows() {
    DestroyWidget(ControlWindow);
    DestroyWidget(FlightDataWindow);
    DestroyWidget(EngineDataWindow);
    WindowsInUse = false;
}

void ShowControlWindow() {
    if (!XPIsWidgetVisible(ControlWindow)) XPShowWidget(ControlWindow);
}

bool AreWindowsInUse() { return WindowsInUse; }

void ResetWindowState() { WindowsInUse = false; }

int ReadTimeMultiplier() { return ReadFieldInteger(TimeMultField); }

void RetireWindows() {
    HideWindowsUntilRun();
    WindowsInUse = false;
}

void HideWindowsUntilRun() {
    XPHideWidget(ControlWindow);
    HideDataWindows();
}

bool IsControlWindowShown() { return XPIsWidgetVisible(ControlWindow) != 0; }

void SetPlaybackButtonsEnabled(bool enabled) {
    for (XPWidgetID *button : PlaybackButtons) SetWidgetEnabled(*button, enabled ? 1 : 0);
}

bool IsLoopingOn() { return XPGetWidgetProperty(LoopCheckbox, xpProperty_ButtonState, nullptr) == 1; }

}  // namespace tarnwick
