#pragma once
// Driving the control window and reading the message dialog the way a user
// does, for every test that loads the plug-in.
#include <string>
#include <vector>

#include "simhost/driver.h"
#include "tarnwick/version.h"

namespace tarnwick::test {

// The control window's title, from the build's product name and version.
constexpr const char kControlWindowTitle[] = TARNWICK_PRODUCT_NAME " v" TARNWICK_VERSION " by Elmsworth Projects";
constexpr const char kMessageTitle[] = TARNWICK_PRODUCT_NAME " Plugin Error";

// Widgets of the control window in creation order (children of the window).
enum ControlChild {
    kSubWindow,
    kOpenFile,
    kGoto,
    kGotoField,
    kFlightData,
    kEngineData,
    kSkipIncCaption,
    kSkipIncField,
    kTimeMultCaption,
    kTimeMultField,
    kFirst,
    kSkipBack,
    kPlayBackward,
    kStop,
    kPlayForward,
    kSkipForward,
    kLast,
    kProgressBar,
    kMarkStart,
    kSegmentStartField,
    kSegmentEndField,
    kMarkEnd,
    kSaveSegment,
    kLoopCaption,
    kLoopCheckbox,
    kFileNameCaption,
    kControlChildCount
};

// The newest live control window (a Run after Quit builds a fresh one), or null.
XPWidgetID ControlWindow();
// Its child with this descriptor (push buttons begin with a blank), or null.
XPWidgetID ControlWidget(const char *descriptor);
// Its child by creation order; null when the window is missing or malformed.
XPWidgetID Child(ControlChild child);
// Clicks a control window button by its text.
void Press(const char *button);
void Type(ControlChild field, const std::string &text);
// A child's descriptor, or "<no widget>".
std::string Text(ControlChild widget);
// The loaded file's name as the window shows it.
std::string FileNameCaption();
// True when the eleven playback buttons are enabled (they change together).
bool PlaybackButtonsEnabled();

// The message dialog, if one is open.
XPWidgetID MessageWindow();
// Its two lines; empty when none is shown.
std::vector<std::string> MessageLines();
// One line, or "" when no message is shown.
std::string MessageLine(int index);
// Presses OK on a shown message and lets the flight loop close it.
void DismissMessage();

}  // namespace tarnwick::test
