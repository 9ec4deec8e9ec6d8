#include "ui/control_window.h"

#include <XPStandardWidgets.h>
#include <XPWidgets.h>

#include <string>

#include "base/host_boundary.h"
#include "playback/playback_controller.h"
#include "playback/playback_panel.h"
#include "playback/simulator_writer.h"
#include "recording/recorder.h"
#include "tarnwick/version.h"
#include "ui/data_windows.h"
#include "ui/file_dialog.h"
#include "ui/message_dialog.h"
#include "ui/window_places.h"
#include "widgets/widget_builders.h"
#include "widgets/widget_text.h"

namespace tarnwick {

namespace {

// The widgets read or written after creation; the sub window and the three
// captions are never touched again and are not kept.
struct ControlWidgets {
    XPWidgetID Window, OpenFileButton, GotoButton, GotoField, FlightDataButton, EngineDataButton, SkipIncField,
        TimeMultField, FirstButton, SkipBackButton, PlayBackwardButton, StopButton, PlayForwardButton,
        SkipForwardButton, LastButton, ProgressBar, MarkStartButton, SegmentStartField, SegmentEndField, MarkEndButton,
        SaveSegmentButton, LoopCheckbox, FileNameCaption;
};
ControlWidgets Control = {};
// True while the windows of the last Run exist and Quit has not retired them.
bool WindowsInUse = false;
// The loaded file's name, which the file caption shows when neither a save
// nor a recording runs; whether a save runs; and what the caption shows now.
std::string LoadedName, ShownCaption;
bool CaptionSaysSaving = false;
constexpr const char *SavingText = "Saving\xE2\x80\xA6";

// What the Skip Inc field holds in a new window: records a skip button moves.
constexpr const char *DefaultSkipIncrement = "25";
// What the Time Mult field holds in a new window: records a tick moves.
constexpr const char *DefaultTimeMultiplier = "1";

// Where the window opens at first: x 300 to 545, y 600 down to 340.
constexpr WindowRect ControlWindowPlace = {300, 600, 545, 340};

constexpr const char *WindowTitle = TARNWICK_PRODUCT_NAME " v" TARNWICK_VERSION " by Elmsworth Projects";

struct PropertySetting {
    XPWidgetPropertyID Property;
    intptr_t Value;
};

// One child of the control window: where its handle is kept (null: not
// kept), its rectangle as offsets right of the window's left edge and down
// from its top edge, its text, and the properties set right after it is
// created, in order.
struct ControlWidgetSpec {
    XPWidgetID ControlWidgets::*Handle;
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
    {&ControlWidgets::OpenFileButton, xpWidgetClass_Button, 20, 40, 80, 62, " Open File", 1, {PushButton}},
    {&ControlWidgets::GotoButton, xpWidgetClass_Button, 95, 40, 155, 62, " Goto DP", 1, {PushButton}},
    {&ControlWidgets::GotoField, xpWidgetClass_TextField, 170, 40, 225, 62, "", 1, {EntryField}},
    {&ControlWidgets::FlightDataButton, xpWidgetClass_Button, 20, 70, 100, 92, " Flight Data", 1, {PushButton}},
    {&ControlWidgets::EngineDataButton, xpWidgetClass_Button, 110, 70, 190, 92, " Engine Data", 1, {PushButton}},
    {nullptr, xpWidgetClass_Caption, 20, 100, 60, 122, "Skip Inc", 0, {}},
    {&ControlWidgets::SkipIncField, xpWidgetClass_TextField, 70, 100, 110, 122, DefaultSkipIncrement, 1, {EntryField}},
    {nullptr, xpWidgetClass_Caption, 120, 100, 170, 122, "Time Mult", 0, {}},
    {&ControlWidgets::TimeMultField,
     xpWidgetClass_TextField,
     180,
     100,
     220,
     122,
     DefaultTimeMultiplier,
     1,
     {EntryField}},
    {&ControlWidgets::FirstButton, xpWidgetClass_Button, 20, 130, 45, 152, " |<", 1, {PushButton}},
    {&ControlWidgets::SkipBackButton, xpWidgetClass_Button, 50, 130, 75, 152, " <<", 1, {PushButton}},
    {&ControlWidgets::PlayBackwardButton, xpWidgetClass_Button, 80, 130, 105, 152, " <", 1, {PushButton}},
    {&ControlWidgets::StopButton, xpWidgetClass_Button, 110, 130, 135, 152, " Stop", 1, {PushButton}},
    {&ControlWidgets::PlayForwardButton, xpWidgetClass_Button, 140, 130, 165, 152, " >", 1, {PushButton}},
    {&ControlWidgets::SkipForwardButton, xpWidgetClass_Button, 170, 130, 195, 152, " >>", 1, {PushButton}},
    {&ControlWidgets::LastButton, xpWidgetClass_Button, 200, 130, 225, 152, " >|", 1, {PushButton}},
    {&ControlWidgets::ProgressBar,
     xpWidgetClass_Progress,
     20,
     160,
     225,
     182,
     "",
     3,
     {{xpProperty_ProgressPosition, 0}, {xpProperty_ProgressMin, 0}, {xpProperty_ProgressMax, 100}}},
    {&ControlWidgets::MarkStartButton, xpWidgetClass_Button, 20, 190, 45, 212, " [", 1, {PushButton}},
    {&ControlWidgets::SegmentStartField, xpWidgetClass_TextField, 60, 190, 110, 212, "1", 1, {EntryField}},
    {&ControlWidgets::SegmentEndField, xpWidgetClass_TextField, 140, 190, 190, 212, "1", 1, {EntryField}},
    {&ControlWidgets::MarkEndButton, xpWidgetClass_Button, 200, 190, 225, 212, " ]", 1, {PushButton}},
    {&ControlWidgets::SaveSegmentButton, xpWidgetClass_Button, 20, 220, 100, 242, " Save Segment", 1, {PushButton}},
    {nullptr, xpWidgetClass_Caption, 120, 220, 200, 242, "Loop Playback", 0, {}},
    {&ControlWidgets::LoopCheckbox,
     xpWidgetClass_Button,
     205,
     220,
     230,
     242,
     "",
     3,
     {{xpProperty_ButtonType, xpRadioButton},
      {xpProperty_ButtonBehavior, xpButtonBehaviorCheckBox},
      {xpProperty_ButtonState, 0}}},
    {&ControlWidgets::FileNameCaption, xpWidgetClass_Caption, 10, 240, 230, 262, "", 0, {}},
};

// The eleven buttons that need a loaded file, in the order they are switched.
XPWidgetID ControlWidgets::*const PlaybackButtons[] = {
    &ControlWidgets::GotoButton,         &ControlWidgets::FirstButton,       &ControlWidgets::SkipBackButton,
    &ControlWidgets::PlayBackwardButton, &ControlWidgets::StopButton,        &ControlWidgets::PlayForwardButton,
    &ControlWidgets::SkipForwardButton,  &ControlWidgets::LastButton,        &ControlWidgets::MarkStartButton,
    &ControlWidgets::MarkEndButton,      &ControlWidgets::SaveSegmentButton,
};

void SetPlaybackButtonsEnabled(bool enabled) {
    for (XPWidgetID ControlWidgets::*button : PlaybackButtons) SetWidgetEnabled(Control.*button, enabled);
}

void SetProperties(XPWidgetID widget, const PropertySetting *settings, int count) {
    for (int i = 0; i < count; ++i) XPSetWidgetProperty(widget, settings[i].Property, settings[i].Value);
}

// --- What playback reads and shows ---------------------------------------

int ReadSkipIncrement() { return ReadFieldInteger(Control.SkipIncField); }

void ShowCurrentPoint(int point) {
    if (Control.GotoField != nullptr) SetFieldInteger(Control.GotoField, point);
}

void ShowProgress(int percent) {
    if (Control.ProgressBar != nullptr) XPSetWidgetProperty(Control.ProgressBar, xpProperty_ProgressPosition, percent);
}

void ShowSegmentStart(int mark) { SetFieldInteger(Control.SegmentStartField, mark); }

void ShowSegmentEnd(int mark) { SetFieldInteger(Control.SegmentEndField, mark); }

void ReportPlaybackProblem(PlaybackProblem problem) {
    switch (problem) {
    case PlaybackProblem::NoDataFile: ShowMessage(Message::NoDataFile); break;
    case PlaybackProblem::NoDataPoints: ShowMessage(Message::NoDataPoints); break;
    case PlaybackProblem::SegmentRange: ShowMessage(Message::SegmentRange); break;
    case PlaybackProblem::FileCutShort: ShowMessage(Message::FileCutShort); break;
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
    LoadedName = loadedName;
    RefreshFileCaption();
    SetPlaybackButtonsEnabled(true);
    SelectWholeFile();
}

void OpenFile() { OpenLoadDialog(ShowLoadResult); }

void GoToTypedDataPoint() { GoToDataPoint(ReadFieldInteger(Control.GotoField)); }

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
    XPWidgetID ControlWidgets::*Button;
    void (*Press)();
    bool Playback;  // a playback command: refused while recording
};

// What each of the control window's buttons does when pressed.
const ButtonAction ButtonActions[] = {
    {&ControlWidgets::OpenFileButton, OpenFile, true},
    {&ControlWidgets::GotoButton, GoToTypedDataPoint, true},
    {&ControlWidgets::FirstButton, GoToFirst, true},
    {&ControlWidgets::SkipBackButton, StepBackBySkip, true},
    {&ControlWidgets::PlayBackwardButton, PlayBackwardAsTicked, true},
    {&ControlWidgets::StopButton, StopPlayback, true},
    {&ControlWidgets::PlayForwardButton, PlayForwardAsTicked, true},
    {&ControlWidgets::SkipForwardButton, StepForwardBySkip, true},
    {&ControlWidgets::LastButton, GoToLast, true},
    {&ControlWidgets::FlightDataButton, ToggleFlightData, false},
    {&ControlWidgets::EngineDataButton, ToggleEngineData, false},
    {&ControlWidgets::MarkStartButton, MarkSegmentStart, true},
    {&ControlWidgets::MarkEndButton, MarkSegmentEnd, true},
    {&ControlWidgets::SaveSegmentButton, OpenSaveDialog, true},
};

// Carries out a press of one of the control window's buttons; false for a
// widget that is none of them.
bool PressButton(XPWidgetID button) {
    if (button == nullptr) return false;
    for (const ButtonAction &action : ButtonActions) {
        if (Control.*action.Button != button) continue;
        if (action.Playback && IsRecording())
            ShowMessage(Message::PlaybackWhileRecording);
        else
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

int ControlWindowHandler(XPWidgetMessage message, XPWidgetID, intptr_t param1, intptr_t) {
    return GuardHostCall(0, [&] { return HandleControlWindow(message, param1); });
}

// Takes every key press sent to the field it is installed on.
int RefuseTyping(XPWidgetMessage message, XPWidgetID, intptr_t, intptr_t) { return message == xpMsg_KeyPress ? 1 : 0; }

// Creates the window's widgets in their order, keeping the handles the
// others use.
void CreateControlWindow(int left, int top, int width, int height) {
    const int right = left + width;
    const int bottom = top - height;
    Control.Window = CreateMainWindow(left, top, right, bottom, WindowTitle);
    XPSetWidgetProperty(Control.Window, xpProperty_MainWindowHasCloseBoxes, 1);
    CreateSubWindow(Control.Window, left + 10, top - 30, right - 10, bottom + 10);

    for (const ControlWidgetSpec &spec : ControlChildren) {
        const XPWidgetID widget = CreateChild(Control.Window, spec.Class, left + spec.Left, top - spec.Top,
                                              left + spec.Right, top - spec.Bottom, spec.Descriptor);
        if (spec.Handle != nullptr) Control.*spec.Handle = widget;
        SetProperties(widget, spec.Properties, spec.PropertyCount);
    }
    // The segment fields only show the marks: what a user types is never
    // read, so no typing reaches them (SegmentTest.TypingIntoTheSegmentFieldsChangesNothing pins it).
    XPAddWidgetCallback(Control.SegmentStartField, RefuseTyping);
    XPAddWidgetCallback(Control.SegmentEndField, RefuseTyping);

    SetPlaybackButtonsEnabled(false);
    XPAddWidgetCallback(Control.Window, ControlWindowHandler);
    SetPlaybackPanel(ControlPanel);
}

}  // namespace

void BuildWindows() {
    DestroyWindows();
    const WindowRect place = OpeningPlace(PluginWindow::Control, ControlWindowPlace);
    CreateControlWindow(place.Left, place.Top, place.Width(), place.Height());
    AdoptWindow(PluginWindow::Control, Control.Window);
    CreateDataWindows();
    WindowsInUse = true;
    RefreshFileCaption();
}

void RefreshFileCaption() {
    if (Control.FileNameCaption == nullptr) return;
    const char *caption = CaptionSaysSaving ? SavingText : (IsRecording() ? RecordingCaption() : LoadedName.c_str());
    if (ShownCaption == caption) return;
    ShownCaption = caption;
    XPSetWidgetDescriptor(Control.FileNameCaption, caption);
}

// Windows hidden by a Quit are not used again; they go when new ones are
// built or the plug-in stops, so nothing is left behind in the host.
void DestroyWindows() {
    ReleaseWindow(PluginWindow::Control);
    if (Control.Window != nullptr) XPDestroyWidget(Control.Window, 1);
    Control = {};
    LoadedName.clear();
    ShownCaption.clear();
    CaptionSaysSaving = false;
    DestroyDataWindows();
    WindowsInUse = false;
}

void ShowSaveProgress() {
    ReportFinishedSaves();
    CaptionSaysSaving = IsSegmentSaveRunning();
    RefreshFileCaption();
}

void ShowControlWindow() {
    if (XPIsWidgetVisible(Control.Window)) return;
    XPShowWidget(Control.Window);
    WindowShown(PluginWindow::Control);
}

bool AreWindowsInUse() { return WindowsInUse; }

void ResetWindowState() { WindowsInUse = false; }

int ReadTimeMultiplier() { return ReadFieldInteger(Control.TimeMultField); }

void RetireWindows() {
    HideWindowsUntilRun();
    WindowsInUse = false;
}

void HideWindowsUntilRun() {
    XPHideWidget(Control.Window);
    HideDataWindows();
}

bool IsControlWindowShown() { return XPIsWidgetVisible(Control.Window) != 0; }

bool IsLoopingOn() { return XPGetWidgetProperty(Control.LoopCheckbox, xpProperty_ButtonState, nullptr) == 1; }

}  // namespace tarnwick
