// Modern windows: the test acts as a plug-in that asks for them, on desktops
// of monitors in boxels at an interface scale, popped out and in VR.
#include <XPLMDisplay.h>
#include <XPLMPlugin.h>
#include <XPStandardWidgets.h>
#include <XPWidgets.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simhost/driver.h"

namespace {

using simhost::DesktopRect;
using simhost::WindowPlace;

// Must be enabled before the first widget is created, so the tests that want host windows do it
// ahead of MakeWindow.
constexpr const char kFeature[] = "XPLM_USE_NATIVE_WIDGET_WINDOWS";

class Desktop : public testing::Test {
protected:
    void SetUp() override { simhost::ResetHost(simhost::Profile::XPlane12); }

    // Makes a visible root window with one button inside and keeps the button in button_, so a
    // second call replaces the first button's id. Y grows upwards: for a window at 100, 400, 300,
    // 200 the button spans 110 to 160 across and 348 to 370 in height.
    XPWidgetID MakeWindow(int left, int top, int right, int bottom) {
        XPWidgetID window = XPCreateWidget(left, top, right, bottom, 1, "Window", 1, nullptr, xpWidgetClass_MainWindow);
        button_ =
            XPCreateWidget(left + 10, top - 30, left + 60, top - 52, 1, " Press", 0, window, xpWidgetClass_Button);
        return window;
    }
    XPWidgetID button_ = nullptr;
};

DesktopRect WindowGeometry(XPLMWindowID window) {
    DesktopRect rect;
    XPLMGetWindowGeometry(window, &rect.left, &rect.top, &rect.right, &rect.bottom);
    return rect;
}

DesktopRect WidgetGeometry(XPWidgetID widget) {
    DesktopRect rect;
    simhost::Geometry(widget, &rect.left, &rect.top, &rect.right, &rect.bottom);
    return rect;
}

// Callback for both monitor queries. The refcon is the caller's list, and each monitor adds one
// row that starts with its index.
void Collect(int index, int left, int top, int right, int bottom, void *refcon) {
    auto *seen = static_cast<std::vector<std::vector<int>> *>(refcon);
    seen->push_back({index, left, top, right, bottom});
}

TEST_F(Desktop, MonitorsAreInBoxelsAndMayLieBelowAndLeftOfTheOrigin) {
    // Two monitors side by side, the first left of the origin and taller. The global bounds are
    // the box around both: left -2560 and top 1440 from the first, right 1920 from the second.
    simhost::SetDesktop({{-2560, 1440, 0, 0}, {0, 1080, 1920, 0}}, 2.0);
    int left = 0, top = 0, right = 0, bottom = 0;
    XPLMGetScreenBoundsGlobal(&left, &top, &right, &bottom);
    EXPECT_EQ((std::vector<int>{left, top, right, bottom}), (std::vector<int>{-2560, 1440, 1920, 0}));
    std::vector<std::vector<int>> boxels, pixels;
    XPLMGetAllMonitorBoundsGlobal(Collect, &boxels);
    XPLMGetAllMonitorBoundsOS(Collect, &pixels);
    EXPECT_EQ(boxels, (std::vector<std::vector<int>>{{0, -2560, 1440, 0, 0}, {1, 0, 1080, 1920, 0}}));
    // The same monitors at scale 2.0, so each edge is doubled: -2560 boxels become -5120 pixels.
    EXPECT_EQ(pixels, (std::vector<std::vector<int>>{{0, -5120, 2880, 0, 0}, {1, 0, 2160, 3840, 0}}));
    EXPECT_EQ(simhost::GetDatarefNumber("sim/graphics/misc/user_interface_scale"), 2.0);
}

TEST_F(Desktop, OnlyWindowsMadeAfterTheFeatureHaveAHostWindow) {
    // Creating this widget first is the point of the test: it gets no host window, and the feature
    // then refuses to switch on and records a fault.
    XPWidgetID legacy = MakeWindow(0, 100, 100, 0);
    EXPECT_EQ(XPGetWidgetUnderlyingWindow(legacy), nullptr);
    XPLMEnableFeature(kFeature, 1);
    EXPECT_EQ(XPLMIsFeatureEnabled(kFeature), 0) << "too late: a widget exists";
    ASSERT_EQ(simhost::Faults().size(), 1u);
    EXPECT_EQ(simhost::Faults()[0], "XPLMEnableFeature: XPLM_USE_NATIVE_WIDGET_WINDOWS enabled after the first widget");
}

TEST_F(Desktop, AWindowMovesWithItsWidgetsAndPopsOutInTheSystemsPixels) {
    simhost::SetDesktop({}, 1.5);
    XPLMEnableFeature(kFeature, 1);
    XPWidgetID root = MakeWindow(100, 400, 300, 200);
    // Asked through the button on purpose: a child answers with the window of its root.
    XPLMWindowID window = XPGetWidgetUnderlyingWindow(button_);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window, XPGetWidgetUnderlyingWindow(root));
    // Shifts the window by -200 across and 100 up without resizing it. The button must follow by
    // the same amounts, from 110, 370, 160, 348 to -90, 470, -40, 448.
    XPLMSetWindowGeometry(window, -100, 500, 100, 300);
    EXPECT_EQ(WidgetGeometry(root), (DesktopRect{-100, 500, 100, 300}));
    EXPECT_EQ(WidgetGeometry(button_), (DesktopRect{-90, 470, -40, 448}));

    XPLMSetWindowPositioningMode(window, xplm_WindowPopOut, -1);
    EXPECT_EQ(XPLMWindowIsPoppedOut(window), 1);
    DesktopRect os;
    XPLMGetWindowGeometryOS(window, &os.left, &os.top, &os.right, &os.bottom);
    // The geometry in boxels times the scale of 1.5: -100 becomes -150 and 500 becomes 750.
    EXPECT_EQ(os, (DesktopRect{-150, 750, 150, 450}));
    EXPECT_TRUE(simhost::DrawScreen().empty());
    // A check box: the simulator's pointer does not reach it, a click in its own window does.
    XPSetWidgetProperty(button_, xpProperty_ButtonType, xpRadioButton);
    XPSetWidgetProperty(button_, xpProperty_ButtonBehavior, xpButtonBehaviorCheckBox);
    // This is the middle of the button, halfway between -90 and -40 and between 448 and 470. The
    // click would toggle the box if the window were still on the simulator's screen.
    simhost::MouseDown(-65, 459);
    simhost::MouseUp(-65, 459);
    EXPECT_EQ(simhost::Property(button_, xpProperty_ButtonState), 0);
    simhost::Click(button_);
    EXPECT_EQ(simhost::Property(button_, xpProperty_ButtonState), 1);

    XPLMSetWindowPositioningMode(window, xplm_WindowCenterOnMonitor, 0);
    EXPECT_EQ(XPLMWindowIsPoppedOut(window), 0);
    // Centring keeps the size of 200 by 200 and puts the middle at 512, 384.
    EXPECT_EQ(WindowGeometry(window), (DesktopRect{412, 484, 612, 284}));
    // Neither call is valid: 9 is no mode and there is no monitor 3. Each records its own fault,
    // in the order of the calls.
    XPLMSetWindowPositioningMode(window, 9, -1);
    XPLMSetWindowPositioningMode(window, xplm_WindowPositionFree, 3);
    EXPECT_EQ(simhost::Faults(), (std::vector<std::string>{"XPLMSetWindowPositioningMode: no positioning mode 9",
                                                           "XPLMSetWindowPositioningMode: no monitor 3"}));
}

TEST_F(Desktop, InVROnlyWindowsPlacedThereShow) {
    XPLMEnableFeature(kFeature, 1);
    XPWidgetID placed = MakeWindow(100, 400, 300, 200);
    XPWidgetID left = MakeWindow(400, 400, 600, 200);
    // The VR mode can be chosen while VR is off; the window reports being in VR only once it is
    // enabled.
    XPLMSetWindowPositioningMode(XPGetWidgetUnderlyingWindow(placed), xplm_WindowVR, -1);
    EXPECT_EQ(XPLMWindowIsInVR(XPGetWidgetUnderlyingWindow(placed)), 0) << "VR is off";
    simhost::SetVREnabled(true);
    EXPECT_EQ(simhost::GetDatarefNumber("sim/graphics/VR/enabled"), 1.0);
    EXPECT_EQ(XPLMWindowIsInVR(XPGetWidgetUnderlyingWindow(placed)), 1);
    EXPECT_EQ(simhost::PlaceOfWindow(placed), WindowPlace::VR);
    // A window not placed in VR shows nowhere while VR is on, and comes back to the simulator's
    // screen when it goes off. The placed one does the opposite and does not fall back to the
    // screen.
    EXPECT_EQ(simhost::PlaceOfWindow(left), WindowPlace::Nowhere);
    for (const simhost::DrawOp &op : simhost::DrawScreen()) EXPECT_EQ(op.Window, placed);
    simhost::SetVREnabled(false);
    EXPECT_EQ(simhost::PlaceOfWindow(placed), WindowPlace::Nowhere) << "left in VR, it shows nowhere";
    EXPECT_EQ(simhost::PlaceOfWindow(left), WindowPlace::Simulator);
}

TEST_F(Desktop, AStaleWindowIsAFault) {
    XPLMEnableFeature(kFeature, 1);
    XPWidgetID root = MakeWindow(100, 400, 300, 200);
    XPLMWindowID window = XPGetWidgetUnderlyingWindow(root);
    XPDestroyWidget(root, 1);
    // Destroying the root widget took its host window along, so the handle kept here is stale. The
    // query answers 0 and records a fault.
    EXPECT_EQ(XPLMWindowIsPoppedOut(window), 0);
    ASSERT_EQ(simhost::Faults().size(), 1u);
    // rfind with position 0 matches only at the start, which leaves the end of the message, after
    // the fixed words, open.
    EXPECT_EQ(simhost::Faults()[0].rfind("XPLMWindowIsPoppedOut: destroyed window ", 0), 0u) << simhost::Faults()[0];
}

}  // namespace
