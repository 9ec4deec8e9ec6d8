/*
 * Finds the plug-in's control window and message dialog among the simulated host's widgets and
 * acts on them with clicks and typing. Widgets are looked up afresh on each call, so no handle
 * goes stale when a window is rebuilt. Buttons are reached by their text, other children by their
 * place in creation order. The host is the only shared state, and changes made by the flight loop
 * show up only after time is advanced.
 */
#include "support/control_window_driver.h"

#include <XPStandardWidgets.h>
#include <gtest/gtest.h>

namespace tarnwick::test {

XPWidgetID ControlWindow() {
    XPWidgetID window = nullptr;
    // A later match replaces an earlier one, so the result is the last live window in the host's
    // root order; leaving the loop at the first match would return an older one.
    for (XPWidgetID root : simhost::RootWidgets())
        if (simhost::Descriptor(root) == kControlWindowTitle && simhost::IsLiveWidget(root)) window = root;
    return window;
}

XPWidgetID ControlWidget(const char *descriptor) {
    XPWidgetID window = ControlWindow();
    if (window == nullptr) return nullptr;
    for (XPWidgetID child : simhost::Children(window))
        if (simhost::Descriptor(child) == descriptor) return child;
    return nullptr;
}

XPWidgetID Child(ControlChild child) {
    XPWidgetID window = ControlWindow();
    if (window == nullptr) return nullptr;
    const std::vector<XPWidgetID> children = simhost::Children(window);
    // Places are trusted only when the count is exactly 26. One widget more or less would shift
    // those after it, and a test would quietly act on the wrong one.
    if (children.size() != kControlChildCount) return nullptr;
    return children[child];
}

void Press(const char *button) {
    XPWidgetID widget = ControlWidget(button);
    // A failed ASSERT leaves this function only; the calling test runs on unless it checks for
    // fatal failures.
    ASSERT_NE(widget, nullptr) << "no button \"" << button << "\"";
    simhost::Click(widget);
}

void Type(ControlChild field, const std::string &text) {
    XPWidgetID widget = Child(field);
    ASSERT_NE(widget, nullptr);
    simhost::TypeInto(widget, text);
}

std::string Text(ControlChild widget) {
    XPWidgetID id = Child(widget);
    return id == nullptr ? std::string("<no widget>") : simhost::Descriptor(id);
}

std::string FileNameCaption() { return Text(kFileNameCaption); }

bool PlaybackButtonsEnabled() {
    const ControlChild buttons[] = {kGoto,        kFirst, kSkipBack,  kPlayBackward, kStop,       kPlayForward,
                                    kSkipForward, kLast,  kMarkStart, kMarkEnd,      kSaveSegment};
    int enabled = 0;
    // Each comparison adds 0 or 1. If 3 of the buttons were enabled, the check below would record
    // a failure and the function would return false.
    for (ControlChild button : buttons) enabled += simhost::Property(Child(button), xpProperty_Enabled) == 1;
    EXPECT_TRUE(enabled == 0 || enabled == 11) << "the eleven playback buttons change together";
    return enabled == 11;
}

XPWidgetID MessageWindow() { return simhost::FindWindow(kMessageTitle); }

std::vector<std::string> MessageLines() {
    std::vector<std::string> lines;
    XPWidgetID window = MessageWindow();
    if (window == nullptr) return lines;
    for (XPWidgetID caption : simhost::FindWidgets(xpWidgetClass_Caption, nullptr, window))
        lines.push_back(simhost::Descriptor(caption));
    return lines;
}

std::string MessageLine(int index) {
    const std::vector<std::string> lines = MessageLines();
    return index < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(index)] : std::string();
}

void DismissMessage() {
    XPWidgetID window = MessageWindow();
    if (window == nullptr) return;
    simhost::Click(simhost::FindWidget(xpWidgetClass_Button, " OK", window));
    // The click alone does not close the dialog; the flight loop does, so time has to pass before
    // the check.
    simhost::AdvanceTime(1.0);
    ASSERT_EQ(MessageWindow(), nullptr) << "OK did not close the message";
}

}  // namespace tarnwick::test
