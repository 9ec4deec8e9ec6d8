// Drawing onto the simulated screen and measuring tracks.
#include <GL/gl.h>
#include <XPLMGraphics.h>
#include <XPStandardWidgets.h>
#include <XPUIGraphics.h>
#include <XPWidgets.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simhost/driver.h"

namespace {

// One row of the table below: a track's rectangle, range, value and style, and the metrics
// expected for it. The coordinates are left, bottom, right, top, as XPGetTrackMetrics takes them.
struct TrackCase {
    const char *what;
    int x1, y1, x2, y2, min, max, value, style;
    // Expected outputs. The parts are lengths in pixels along the track, listed from the minimum
    // end; for a scroll bar they add up to its length, as in 16 + 51 + 16 + 101 + 16 = 200.
    int vertical, downButton, downPage, thumb, upPage, upButton;
};

// Scroll bars have 16-pixel buttons and a 16-pixel thumb.
const TrackCase kTracks[] = {
    {"vertical at the minimum", 0, 0, 20, 200, 0, 20, 0, xpTrack_ScrollBar, 1, 16, 0, 16, 152, 16},
    {"vertical at the maximum", 0, 0, 20, 200, 0, 20, 20, xpTrack_ScrollBar, 1, 16, 152, 16, 0, 16},
    {"vertical a third up, rounded", 0, 0, 20, 200, 0, 3, 1, xpTrack_ScrollBar, 1, 16, 51, 16, 101, 16},
    {"empty range", 0, 0, 20, 200, 0, 0, 0, xpTrack_ScrollBar, 1, 16, 0, 16, 152, 16},
    {"value past the maximum", 0, 0, 20, 200, 0, 10, 50, xpTrack_ScrollBar, 1, 16, 152, 16, 0, 16},
    {"horizontal", 100, 50, 300, 70, 10, 20, 15, xpTrack_ScrollBar, 0, 16, 76, 16, 76, 16},
    {"too short for its parts", 0, 0, 20, 40, 0, 10, 5, xpTrack_ScrollBar, 1, 16, 0, 8, 0, 16},
    {"slider", 0, 0, 116, 20, 0, 100, 50, xpTrack_Slider, 0, 0, 50, 16, 50, 0},
    {"progress", 0, 0, 200, 20, 0, 100, 25, xpTrack_Progress, 0, 0, 50, 0, 150, 0},
};

// The page areas share what the buttons and thumb leave over. A 200-pixel scroll bar leaves 200 -
// 32 - 16 = 152, so value 1 of 3 gives 152 / 3 = 50.67, rounded to 51, and the other side gets the
// remaining 101. An empty range counts as the minimum, a value past the maximum as the maximum,
// and a 40-pixel bar shrinks its thumb to 40 - 32 = 8.
TEST(TrackMetrics, PartsFollowTheValueFromTheMinimumEnd) {
    for (const TrackCase &track : kTracks) {
        SCOPED_TRACE(track.what);
        // No expected value is negative, so an output the call leaves unwritten shows up as -1 in
        // the comparison.
        int vertical = -1, down = -1, downPage = -1, thumb = -1, upPage = -1, up = -1;
        XPGetTrackMetrics(track.x1, track.y1, track.x2, track.y2, track.min, track.max, track.value, track.style,
                          &vertical, &down, &downPage, &thumb, &upPage, &up);
        // Comparing all six as one vector prints the whole layout when a single part is off.
        EXPECT_EQ(std::vector<int>({vertical, down, downPage, thumb, upPage, up}),
                  std::vector<int>(
                      {track.vertical, track.downButton, track.downPage, track.thumb, track.upPage, track.upButton}));
    }
    // Each output pointer may be null; the call only has to return without writing through one.
    XPGetTrackMetrics(0, 0, 20, 200, 0, 10, 5, xpTrack_ScrollBar, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// Widget function of a custom widget, which has no class to draw it. It issues one drawing call of
// each kind the test wants to find in the list, and returns 0 for other messages so that they
// count as unhandled.
int DrawsAQuad(XPWidgetMessage message, XPWidgetID widget, intptr_t, intptr_t) {
    if (message != xpMsg_Draw) return 0;
    int left = 0, top = 0, right = 0, bottom = 0;
    XPGetWidgetGeometry(widget, &left, &top, &right, &bottom);
    // The widget library reports geometry as left, top, right, bottom but draws from the lower
    // left to the upper right corner, hence the changed order.
    XPDrawWindow(left, bottom, right, top, xpWindow_ListView);
    // One texture unit and alpha blending on; fog, lighting, alpha test and depth off.
    XPLMSetGraphicsState(0, 1, 0, 0, 1, 0, 0);
    XPLMBindTexture2d(XPLMGetTexture(xplm_Tex_GeneralInterface), 0);
    const float highlight[4] = {0.25f, 0.5f, 0.75f, 0.25f};
    // Set before glBegin, because the quad is recorded with the colour current at that time.
    glColor4fv(highlight);
    glBegin(GL_QUADS);
    glVertex2i(left, top);
    glVertex2i(right, top);
    // Screen y grows upwards, so the strip reaches 12 pixels down from the widget's top edge.
    glVertex2i(right, top - 12);
    glVertex2i(left, top - 12);
    glEnd();
    float rgb[3] = {1, 0, 0};
    XPLMDrawString(rgb, left, top - 10, "row", nullptr, xplmFont_Basic);
    return 1;
}

// Reduces the operations to their kinds, so that a test can compare the drawing order in one step
// before it looks at single operations by index.
std::vector<std::string> Kinds(const std::vector<simhost::DrawOp> &ops) {
    std::vector<std::string> kinds;
    for (const simhost::DrawOp &op : ops) kinds.push_back(op.Kind);
    return kinds;
}

// Windows come in creation order, the oldest at the back. The parent's window is operation 0, the
// child's six operations are 1 to 6, and the front window is 7, which shows that a child is drawn
// before the next root window.
TEST(DrawScreen, DrawsVisibleWindowsBackToFrontEachWidgetBeforeItsChildren) {
    XPWidgetID back = XPCreateWidget(0, 300, 200, 100, 1, "Back", 1, nullptr, xpWidgetClass_MainWindow);
    XPCreateCustomWidget(10, 290, 100, 200, 1, "", 0, back, DrawsAQuad);
    // Created between the two visible windows, so that an operation of its own would push the
    // front window off index 7.
    XPWidgetID hidden = XPCreateWidget(0, 300, 200, 100, 0, "Hidden", 1, nullptr, xpWidgetClass_MainWindow);
    XPCreateWidget(300, 300, 400, 200, 1, "Front", 1, nullptr, xpWidgetClass_MainWindow);
    const std::vector<simhost::DrawOp> ops = simhost::DrawScreen();
    EXPECT_EQ(Kinds(ops), (std::vector<std::string>{"window", "window", "graphics_state", "bind_texture", "color",
                                                    "quad", "string", "window"}));
    EXPECT_EQ(ops[0].Text, "Back");
    EXPECT_EQ(ops[1].Ints, (std::vector<int>{10, 200, 100, 290, xpWindow_ListView}));
    EXPECT_EQ(ops[3].Ints, (std::vector<int>{simhost::FirstTextureNumber, 0}));
    // The four corners as x, y pairs in the order they were issued; 290 - 12 = 278.
    EXPECT_EQ(ops[5].Ints, (std::vector<int>{10, 290, 100, 290, 100, 278, 10, 278}));
    EXPECT_EQ(ops[5].Floats, (std::vector<float>{0.25f, 0.5f, 0.75f, 0.25f}));  // the colour it was drawn in
    EXPECT_EQ(ops[6].Text, "row");
    // The text starts at y = 290 - 10 = 280.
    EXPECT_EQ(ops[6].Ints, (std::vector<int>{10, 280, 0, -1}));
    EXPECT_EQ(ops[6].Floats, (std::vector<float>{1, 0, 0}));
    EXPECT_EQ(ops[7].Text, "Front");
    EXPECT_FALSE(simhost::IsVisible(hidden));
    EXPECT_EQ(simhost::DrawScreen().size(), ops.size());  // a fresh canvas each time
}

// These widgets draw themselves through their classes. The operations have to carry the state set
// through properties, and the children follow in the order they were created.
TEST(DrawScreen, StandardWidgetsShowTheirState) {
    XPWidgetID window = XPCreateWidget(0, 300, 200, 100, 1, "W", 1, nullptr, xpWidgetClass_MainWindow);
    XPSetWidgetProperty(window, xpProperty_MainWindowHasCloseBoxes, 1);
    XPWidgetID progress = XPCreateWidget(10, 290, 190, 270, 1, "", 0, window, xpWidgetClass_Progress);
    XPSetWidgetProperty(progress, xpProperty_ProgressMax, 100);
    XPSetWidgetProperty(progress, xpProperty_ProgressPosition, 40);
    XPCreateWidget(10, 260, 60, 240, 1, " Go", 0, window, xpWidgetClass_Button);
    const std::vector<simhost::DrawOp> ops = simhost::DrawScreen();
    EXPECT_EQ(Kinds(ops), (std::vector<std::string>{"window", "close_box", "track", "button"}));
    // The close box is a 16-pixel square in the window's top right corner: 200 - 16 = 184 and 300
    // - 16 = 284.
    EXPECT_EQ(ops[1].Ints, (std::vector<int>{184, 284, 200, 300}));
    // Left, bottom, right, top, then minimum, maximum and value. The minimum is not set here and
    // comes out as 0.
    EXPECT_EQ(ops[2].Ints, (std::vector<int>{10, 270, 190, 290, 0, 100, 40, xpTrack_Progress, 0}));
    EXPECT_EQ(ops[3].Text, " Go");
}

// The vertex outside glBegin and the glEnd without one make the two faults. The pair of vertices
// inside a proper glBegin and glEnd adds none, but four are needed for a quad, so nothing is
// drawn.
TEST(Drawing, StrayOpenGlCallsAreFaultsAndAnUnfinishedQuadDrawsNothing) {
    glVertex2i(1, 1);
    glEnd();
    glBegin(GL_QUADS);
    glVertex2i(0, 0);
    glVertex2i(1, 0);
    glEnd();
    EXPECT_EQ(simhost::Faults().size(), 2u);
    EXPECT_TRUE(simhost::DrawScreen().empty());
}

TEST(Drawing, TheFontIsFixedWidthAndAnyOutputMayBeNull) {
    // The digits flag starts at -1 so that the 0 expected below must have been written by the
    // call.
    int width = 0, height = 0, digits = -1;
    XPLMGetFontDimensions(xplmFont_Basic, &width, &height, &digits);
    EXPECT_EQ(width, simhost::FontCharWidth);
    EXPECT_EQ(height, simhost::FontCharHeight);
    EXPECT_EQ(digits, 0);
    XPLMGetFontDimensions(xplmFont_Basic, nullptr, nullptr, nullptr);
}

}  // namespace
