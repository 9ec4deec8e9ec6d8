// The window checks find what a user would see wrong, on a screen the test
// draws itself as a plug-in would.
#include "window_checks.h"

#include <XPStandardWidgets.h>
#include <XPWidgets.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarnwick::play {
namespace {

using simhost::DrawOp;

// Fixture giving each test a freshly reset host with one visible main window at left 100, top 400,
// right 300, bottom 200. The expected messages spell out these numbers, so a change here means
// changing them too.
class WindowChecks : public testing::Test {
protected:
    void SetUp() override {
        simhost::ResetHost(simhost::Profile::XPlane12);
        window_ = XPCreateWidget(100, 400, 300, 200, 1, "Window", 1, nullptr, xpWidgetClass_MainWindow);
    }
    // Builds the record of a string drawn by window_. The checks read only the first two Ints, x
    // and baseline.
    DrawOp String(int x, int baseline, const std::string &text) const {
        DrawOp op;
        op.Window = window_;
        op.Kind = "string";
        op.Ints = {x, baseline, 0, -1};
        op.Text = text;
        return op;
    }
    XPWidgetID window_ = nullptr;
};

TEST_F(WindowChecks, AWindowOffTheDesktopIsNamed) {
    EXPECT_TRUE(WindowsOffTheDesktop().empty());
    // The desktop now ends at x 0, so the window, starting at x 100, lies wholly to its right.
    simhost::SetDesktop({{-1920, 1080, 0, 0}}, 1.0);
    const std::vector<std::string> problems = WindowsOffTheDesktop();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "the window \"Window\" at (100, 400, 300, 200) lies off the desktop (-1920, 1080, 0, 0)");
}

TEST_F(WindowChecks, TextBeyondItsWindowIsFoundAndTextInsideIsNot) {
    // Ten characters of 6 boxels from x 240 end at 300, the window's edge.
    EXPECT_TRUE(DrawnOutsideWindows({String(240, 300, "0123456789")}).empty());
    // One boxel further right, the cell ends at 301, past the edge at 300.
    const std::vector<std::string> problems = DrawnOutsideWindows({String(241, 300, "0123456789")});
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "\"string 0123456789\" drawn at (241, 308, 301, 298) outside its window \"Window\"");
    DrawOp quad;
    quad.Window = window_;
    quad.Kind = "quad";
    // Four x, y vertices, not two corners: the upper two lie at y 401, one above the window's top.
    quad.Ints = {100, 200, 300, 200, 300, 401, 100, 401};
    EXPECT_EQ(DrawnOutsideWindows({quad}).size(), 1u);
}

TEST_F(WindowChecks, ARowCutByTheListsEdgeIsFound) {
    XPWidgetID list = XPCreateWidget(110, 370, 290, 250, 1, "", 0, window_, xpWidgetClass_SubWindow);
    // A row's cell reaches 2 below its baseline and 8 above it.
    EXPECT_TRUE(ClippedRows({String(110, 360, "whole"), String(110, 252, "whole too")}, list).empty());
    // Baseline 252 put the cell's bottom exactly on the list's edge at 250, which still counts as
    // whole; 251 puts it at 249.
    const std::vector<std::string> problems = ClippedRows({String(110, 251, "cut")}, list);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "the list row \"cut\" at (110, 259, 128, 249) is cut by the list (110, 370, 290, 250)");
    EXPECT_TRUE(ClippedRows({String(110, 100, "elsewhere")}, list).empty()) << "not in the list";
}

}  // namespace
}  // namespace tarnwick::play
