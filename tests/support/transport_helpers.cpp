#include "support/transport_helpers.h"

#include <XPStandardWidgets.h>

namespace tarnwick_test {

namespace {

const char kLatitude[] = "sim/flightmodel/position/latitude";
// No record of an indexed flight has this latitude.
constexpr double kNothingApplied = -1000.0;
constexpr double kClockStep = 0.01;
constexpr double kLongestWait = 1.2;

}  // namespace

RecordBuilder IndexedFlight(int count) {
    RecordBuilder records(count);
    for (int i = 0; i < count; ++i) records.Double(i, 0, i);
    return records;
}

void TransportTest::SetUp() {
    PluginTest::SetUp();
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

XPWidgetID TransportTest::Window() {
    XPWidgetID window = nullptr;
    for (XPWidgetID root : simhost::RootWidgets())
        if (simhost::Descriptor(root) == kControlWindowTitle) window = root;
    return window;
}

XPWidgetID TransportTest::Child(ControlChild child) {
    XPWidgetID window = Window();
    if (window == nullptr) return nullptr;
    const std::vector<XPWidgetID> children = simhost::Children(window);
    if (children.size() != kControlChildCount) return nullptr;
    return children[child];
}

void TransportTest::Press(const char *button) {
    XPWidgetID widget = ControlWidget(button);
    ASSERT_NE(widget, nullptr) << "no button \"" << button << "\"";
    simhost::Click(widget);
}

void TransportTest::Type(ControlChild field, const std::string &text) {
    XPWidgetID widget = Child(field);
    ASSERT_NE(widget, nullptr);
    simhost::TypeInto(widget, text);
}

std::string TransportTest::Text(ControlChild widget) {
    XPWidgetID id = Child(widget);
    return id == nullptr ? std::string("<no widget>") : simhost::Descriptor(id);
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

XPWidgetID TransportTest::MessageWindow() { return simhost::FindWindow("Tarnwick Plugin Error"); }

std::vector<std::string> TransportTest::MessageLines() {
    std::vector<std::string> lines;
    XPWidgetID window = MessageWindow();
    if (window == nullptr) return lines;
    for (XPWidgetID child : simhost::Children(window))
        if (simhost::WidgetClass(child) == xpWidgetClass_Caption) lines.push_back(simhost::Descriptor(child));
    return lines;
}

void TransportTest::DismissMessage() {
    XPWidgetID window = MessageWindow();
    ASSERT_NE(window, nullptr);
    simhost::Click(simhost::FindWidget(xpWidgetClass_Button, " OK", window));
    simhost::AdvanceTime(1.0);
    ASSERT_EQ(MessageWindow(), nullptr);
}

}  // namespace tarnwick_test
