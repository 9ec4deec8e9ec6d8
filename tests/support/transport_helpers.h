#pragma once
// Driving the control window as a user does: Run, load a file through the
// file dialog, press buttons, type into fields, and watch which record each
// flight-loop tick applies to the simulator.
#include <string>
#include <vector>

#include "support/plugin_fixture.h"

namespace tarnwick_test {

// Widgets of the control window in creation order (children of the window).
enum ControlChild {
    kSubWindow, kOpenFile, kGoto, kGotoField, kFlightData, kEngineData, kSkipIncCaption, kSkipIncField,
    kTimeMultCaption, kTimeMultField, kFirst, kSkipBack, kPlayBackward, kStop, kPlayForward, kSkipForward, kLast,
    kProgressBar, kMarkStart, kSegmentStartField, kSegmentEndField, kMarkEnd, kSaveSegment, kLoopCaption,
    kLoopCheckbox, kFileNameCaption, kControlChildCount
};

// A file of `count` records whose latitude is the record's index, so the
// latitude the simulator receives names the record applied.
RecordBuilder IndexedFlight(int count);

// The plug-in loaded and Run picked; files are loaded through the dialog.
class TransportTest : public PluginTest {
protected:
    void SetUp() override;

    // Writes the file into the plug-in folder and loads it with Open File,
    // typing its name into the dialog and pressing OK.
    void LoadFlight(const std::vector<unsigned char> &bytes, const std::string &name = "flight.frd");
    void LoadIndexedFlight(int count) { LoadFlight(IndexedFlight(count).Bytes()); }

    // The newest control window and one of its children.
    XPWidgetID Window();
    XPWidgetID Child(ControlChild child);
    // Clicks a control window button by its text (push buttons begin with a blank).
    void Press(const char *button);
    void Type(ControlChild field, const std::string &text);
    std::string Text(ControlChild widget);
    // Types the target into the Goto field and presses Goto.
    void GoTo(const std::string &target);
    void TickLoop();  // clicks the loop check box

    // Record index the simulator last received since ForgetApplied, or -1.
    void ForgetApplied();
    int AppliedRecord();
    // Runs the clock until the next flight-loop call applies a record and
    // returns it; -1 when no record is applied within 1.2 seconds (playback
    // stopped: an idle flight loop passes every second).
    int NextTick();
    std::vector<int> NextTicks(int count);

    // The message dialog's window and its two lines, if one is open.
    XPWidgetID MessageWindow();
    std::vector<std::string> MessageLines();
    // Presses OK in the message dialog and lets the flight loop close it.
    void DismissMessage();
};

}  // namespace tarnwick_test
