#pragma once
// Driving the control window as a user does: Run, load a file through the
// file dialog, press buttons, type into fields, and watch which record each
// flight-loop tick applies to the simulator.
#include <string>
#include <vector>

#include "support/plugin_fixture.h"

namespace tarnwick::test {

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
};

}  // namespace tarnwick::test
