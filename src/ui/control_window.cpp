#include "ui/control_window.h"

#include <XPStandardWidgets.h>
#include <XPWidgets.h>

#include <cstdio>

#include "playback/playback_controller.h"
#include "tarnwick/version.h"

namespace tarnwick {

XPWidgetID ControlWindow = nullptr, ControlSubWindow = nullptr, OpenFileButton = nullptr, GotoButton = nullptr,
           GotoField = nullptr, FlightDataButton = nullptr, EngineDataButton = nullptr, SkipIncCaption = nullptr,
           SkipIncField = nullptr, TimeMultCaption = nullptr, TimeMultField = nullptr, FirstButton = nullptr,
           SkipBackButton = nullptr, PlayBackwardButton = nullptr, StopButton = nullptr,
           PlayForwardButton = nullptr, SkipForwardButton = nullptr, LastButton = nullptr, ProgressBar = nullptr,
           MarkStartButton = nullptr, SegmentStartField = nullptr, SegmentEndField = nullptr,
           MarkEndButton = nullptr, SaveSegmentButton = nullptr, LoopCaption = nullptr, LoopCheckbox = nullptr,
           FileNameCaption = nullptr;

namespace {

constexpr const char *ProductName = TARNWICK_PRODUCT_NAME;
constexpr const char *VersionText = "v" TARNWICK_VERSION;
constexpr const char *CreditText = "by Elmsworth Projects";
constexpr int TitleSize = 256;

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

XPWidgetID CreateChild(XPWidgetID window, int left, int top, int right, int bottom, const char *descriptor,
                       XPWidgetClass widgetClass) {
    return XPCreateWidget(left, top, right, bottom, 1, descriptor, 0, window, widgetClass);
}

}  // namespace

void CreateControlWindow(int left, int top, int width, int height) {
    char title[TitleSize];
    std::snprintf(title, sizeof title, "%s %s %s", ProductName, VersionText, CreditText);

    const int right = left + width;
    const int bottom = top - height;
    ControlWindow = XPCreateWidget(left, top, right, bottom, 1, title, 1, nullptr, xpWidgetClass_MainWindow);
    XPSetWidgetProperty(ControlWindow, xpProperty_MainWindowHasCloseBoxes, 1);

    ControlSubWindow = CreateChild(ControlWindow, left + 10, top - 30, right - 10, bottom + 10, "",
                                   xpWidgetClass_SubWindow);
    XPSetWidgetProperty(ControlSubWindow, xpProperty_SubWindowType, xpSubWindowStyle_SubWindow);

    for (const ControlWidgetSpec &spec : ControlChildren) {
        *spec.Handle = CreateChild(ControlWindow, left + spec.Left, top - spec.Top, left + spec.Right,
                                   top - spec.Bottom, spec.Descriptor, spec.Class);
        SetProperties(*spec.Handle, spec.Properties, spec.PropertyCount);
    }

    SetPlaybackButtonsEnabled(0);
    XPAddWidgetCallback(ControlWindow, ControlWindowHandler);
}

void SetPlaybackButtonsEnabled(int enabled) {
    for (XPWidgetID *button : PlaybackButtons) SetWidgetEnabled(*button, enabled);
}

void SetWidgetEnabled(XPWidgetID widget, int enabled) { XPSetWidgetProperty(widget, xpProperty_Enabled, enabled); }

void SetFieldInteger(XPWidgetID field, int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    XPSetWidgetDescriptor(field, text);
}

int IsLoopingOn() { return XPGetWidgetProperty(LoopCheckbox, xpProperty_ButtonState, nullptr) == 1 ? 1 : 0; }

}  // namespace tarnwick
