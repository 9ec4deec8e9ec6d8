/*
 * Works the control window through simulated clicks and typing, then finds out which record
 * playback applied by reading the simulator's latitude back. In an indexed flight the latitude
 * equals the record number, so a marker latitude is planted, the clock is advanced, and the first
 * value that replaces the marker names the record. These readings mean nothing for a flight whose
 * latitudes are not its indices.
 */
#include "support/transport_helpers.h"

#include <XPStandardWidgets.h>

namespace tarnwick::test {

namespace {

const char kLatitude[] = "sim/flightmodel/position/latitude";
// No record of an indexed flight has this latitude.
constexpr double kNothingApplied = -1000.0;
constexpr double kClockStep = 0.01;
constexpr double kLongestWait = 1.2;

}  // namespace

RecordBuilder IndexedFlight(int count) {
    RecordBuilder records(count);
    // The latitude is the double at offset 0, so record 2 holds 2.0.
    for (int i = 0; i < count; ++i) records.Double(i, 0, i);
    return records;
}

void TransportTest::SetUp() {
    PluginTest::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so this one must stop by
    // itself.
    if (HasFatalFailure()) return;
    PickMenu("Run");
}

void TransportTest::LoadFlight(const std::vector<unsigned char> &bytes, const std::string &name) {
    WriteFile(name, bytes);
    Press(" Open File");
    XPWidgetID dialog = simhost::FindWindow("Load Flight Data File");
    ASSERT_NE(dialog, nullptr) << "the load dialog did not open";
    XPWidgetID nameField = simhost::FindWidget(xpWidgetClass_TextField, nullptr, dialog);
    XPWidgetID ok = simhost::FindWidget(xpWidgetClass_Button, " OK", dialog);
    ASSERT_NE(nameField, nullptr);
    ASSERT_NE(ok, nullptr);
    simhost::TypeInto(nameField, name);
    simhost::Click(ok);
    ASSERT_EQ(MessageWindow(), nullptr) << "loading " << name << " reported a problem";
}

void TransportTest::GoTo(const std::string &target) {
    Type(kGotoField, target);
    Press(" Goto DP");
}

void TransportTest::TickLoop() {
    XPWidgetID box = Child(kLoopCheckbox);
    ASSERT_NE(box, nullptr);
    simhost::Click(box);
}

void TransportTest::ForgetApplied() { simhost::SetDatarefNumber(kLatitude, kNothingApplied); }

int TransportTest::AppliedRecord() {
    const double latitude = simhost::GetDatarefNumber(kLatitude);
    return latitude == kNothingApplied ? -1 : static_cast<int>(latitude);
}

int TransportTest::NextTick() {
    // Planting the marker again lets one record applied twice in a row count as two ticks.
    ForgetApplied();
    for (double waited = 0.0; waited < kLongestWait; waited += kClockStep) {
        simhost::AdvanceTime(kClockStep);
        const int record = AppliedRecord();
        if (record != -1) return record;
    }
    return -1;
}

std::vector<int> TransportTest::NextTicks(int count) {
    std::vector<int> records;
    for (int i = 0; i < count; ++i) records.push_back(NextTick());
    return records;
}

}  // namespace tarnwick::test
