#include "playback/playback_controller.h"

#include <XPStandardWidgets.h>
#include <XPWidgets.h>

#include <climits>
#include <cstdint>

#include "data/data_file_store.h"
#include "playback/data_point_decoder.h"
#include "playback/simulator_writer.h"
#include "plugin/plugin_state.h"
#include "ui/control_window.h"
#include "ui/data_windows.h"
#include "ui/file_dialog.h"
#include "ui/message_dialog.h"

namespace tarnwick {

int CurrentPoint = 0;
int CurrentRecord = 0;
int SegmentStart = 0;
int SegmentEnd = 0;
int Running = 0;
unsigned char Forward = 1;
int SingleStep = 0;

namespace {

// Field texts are fetched into 80 bytes; the host does not terminate a text
// that does not fit, so the last byte is always forced to a terminator.
constexpr int FieldTextSize = 80;

int SaturateToInt(std::int64_t value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// Moves both position counters by delta; sums beyond 32 bits stop at the limit.
void MovePosition(std::int64_t delta) {
    CurrentPoint = SaturateToInt(CurrentPoint + delta);
    CurrentRecord = SaturateToInt(CurrentRecord + delta);
}

void SetPosition(int position) {
    CurrentPoint = position;
    CurrentRecord = position;
}

void LoadAndApply() {
    LoadCurrentDataPoint();
    ApplyCurrentDataPoint();
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

void ShowNoDataFileMessage() { ShowMessageDialog(ErrorTitle, "No Data File Loaded", "Please Load a Data File"); }

void ShowSegmentRangeError() { ShowMessageDialog(ErrorTitle, "Segment Range Error", ""); }

// True when a file is loaded; otherwise tells the user so.
bool RequireDataFile() {
    if (DataFile != nullptr) return true;
    ShowNoDataFileMessage();
    return false;
}

void AdvanceOneTick(int multiplier) {
    const bool looping = IsLoopingOn() != 0;
    if (Forward) {
        MovePosition(multiplier);
        if (looping && CurrentRecord >= SegmentEnd) SetPosition(SegmentStart);
    } else {
        MovePosition(-static_cast<std::int64_t>(multiplier));
        if (looping && CurrentRecord <= SegmentStart) SetPosition(SegmentEnd);
    }
}

void PressFirst() {
    Running = 0;
    if (!RequireDataFile()) return;
    Forward = 0;
    SetPosition(0);
    LoadCurrentDataPoint();
    SingleStep = 1;
    Running = 1;
    ApplyCurrentDataPoint();
}

void PressSkipBack() {
    if (!RequireDataFile()) return;
    Forward = 0;
    const int increment = ReadFieldInteger(SkipIncField);
    SingleStep = 1;
    Running = 1;
    MovePosition(-static_cast<std::int64_t>(increment));
    LoadAndApply();
}

void PressPlay(unsigned char forward) {
    if (!RequireDataFile()) return;
    Forward = forward;
    if (IsLoopingOn()) SetPosition(forward ? SegmentStart : SegmentEnd);
    Running = 1;
    SingleStep = 0;
}

void PressPlayBackward() { PressPlay(0); }

void PressPlayForward() { PressPlay(1); }

void PressStop() {
    if (!RequireDataFile()) return;
    Running = 0;
}

void PressSkipForward() {
    if (!RequireDataFile()) return;
    Forward = 1;
    const int increment = ReadFieldInteger(SkipIncField);
    MovePosition(increment);
    LoadCurrentDataPoint();
    SingleStep = 1;
    Running = 1;
    ApplyCurrentDataPoint();
}

void PressLast() {
    if (!RequireDataFile()) return;
    Forward = 1;
    SetPosition(LastRecord);
    LoadCurrentDataPoint();
    SingleStep = 1;
    Running = 1;
    ApplyCurrentDataPoint();
}

void ToggleWindow(unsigned char &visible, XPWidgetID window) {
    visible = visible ? 0 : 1;
    if (visible)
        XPShowWidget(window);
    else
        XPHideWidget(window);
}

void ToggleFlightData() { ToggleWindow(FlightDataVisible, FlightDataWindow); }

void ToggleEngineData() { ToggleWindow(EngineDataVisible, EngineDataWindow); }

// Hides the three windows and hands the aircraft back; playback goes on.
void CloseControlWindow() {
    if (WindowsCreated != 1) return;
    XPHideWidget(ControlWindow);
    XPHideWidget(FlightDataWindow);
    XPHideWidget(EngineDataWindow);
    FlightDataVisible = 0;
    EngineDataVisible = 0;
    SetOverrides(0);
}

struct ButtonAction {
    XPWidgetID *Button;
    void (*Press)();
};

// What each of the control window's buttons does when pressed.
const ButtonAction ButtonActions[] = {
    {&OpenFileButton, OpenLoadDialog},
    {&GotoButton, GotoDataPoint},
    {&FirstButton, PressFirst},
    {&SkipBackButton, PressSkipBack},
    {&PlayBackwardButton, PressPlayBackward},
    {&StopButton, PressStop},
    {&PlayForwardButton, PressPlayForward},
    {&SkipForwardButton, PressSkipForward},
    {&LastButton, PressLast},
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

}  // namespace

int ParseFieldInteger(const char *text) {
    if (text == nullptr) return 0;
    const char *p = text;
    while (IsBlank(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    // Accumulate in 64 bits and stop growing once past the 32-bit range.
    constexpr std::int64_t Limit = static_cast<std::int64_t>(INT_MAX) + 1;
    std::int64_t magnitude = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        if (magnitude <= Limit) magnitude = magnitude * 10 + (*p - '0');
    }
    return SaturateToInt(negative ? -magnitude : magnitude);
}

int ReadFieldInteger(XPWidgetID field) {
    char text[FieldTextSize] = {0};
    XPGetWidgetDescriptor(field, text, FieldTextSize);
    text[FieldTextSize - 1] = '\0';
    return ParseFieldInteger(text);
}

void PlaybackTick() {
    if (PlaneReloaded) {
        SetOverrides(0);
        SetOverrides(1);
        PlaneReloaded = 0;
    }
    AdvanceOneTick(ReadFieldInteger(TimeMultField));
    LoadAndApply();
    if (SingleStep) Running = 0;
}

void GotoDataPoint() {
    int target = ReadFieldInteger(GotoField);
    if (!RequireDataFile()) return;
    if (target < 1) target = 1;
    if (target > LastRecord) target = LastRecord - 1;
    SetPosition(target);
    LoadAndApply();
}

void MarkSegmentStart() {
    if (CurrentPoint >= SegmentEnd) {
        ShowSegmentRangeError();
        return;
    }
    SegmentStart = CurrentPoint;
    SetFieldInteger(SegmentStartField, SegmentStart);
}

void MarkSegmentEnd() {
    if (CurrentPoint <= SegmentStart) {
        ShowSegmentRangeError();
        return;
    }
    SegmentEnd = CurrentPoint;
    SetFieldInteger(SegmentEndField, SegmentEnd);
}

int ControlWindowHandler(XPWidgetMessage message, XPWidgetID, intptr_t param1, intptr_t) {
    if (message == xpMessage_CloseButtonPushed) {
        CloseControlWindow();
        return 1;
    }
    if (message == xpMsg_PushButtonPressed) return PressButton(reinterpret_cast<XPWidgetID>(param1)) ? 1 : 0;
    return 0;
}

}  // namespace tarnwick
