// The control window as Run builds it, its enabled buttons, the data window
// toggles, the close box during playback, and a fresh window after Quit.
#include <XPStandardWidgets.h>
#include <XPWidgets.h>

#include <string>
#include <utility>
#include <vector>

#include "support/host_queries.h"
#include "support/transport_helpers.h"

namespace tarnwick::test {
namespace {

using Ticks = std::vector<int>;

// Screen position of the window's top left corner. Screen y grows upwards, so the downward offsets
// in ExpectedWidget are subtracted from kTop: the first child's 10, 30, 235, 250 becomes left 310,
// top 570, right 535, bottom 350.
constexpr int kLeft = 300;
constexpr int kTop = 600;

// One row of the expected layout. Class, rectangle and descriptor are compared for every child,
// but only the properties listed here are asked for, so an empty list leaves a widget's properties
// unchecked.
struct ExpectedWidget {
    int Class;
    int Left, Top, Right, Bottom;  // offsets right of the window's left and down from its top
    const char *Descriptor;
    std::vector<std::pair<int, intptr_t>> Properties;
};

// In each pair the first part is the property to ask for and the second the value it must have.
const std::pair<int, intptr_t> kPush{xpProperty_ButtonType, xpPushButton};
const std::pair<int, intptr_t> kEntry{xpProperty_TextFieldType, xpTextEntryField};

// The window's children in creation order, as Run leaves them (Run shows
// the segment marks as 0).
const std::vector<ExpectedWidget> &ExpectedChildren() {
    // Children are compared by index, so a widget added in the middle of the window needs its row
    // at the same place here, or every later row is compared with the wrong widget. The list is
    // built on the first call and lives until the program ends, which keeps the returned reference
    // valid.
    static const std::vector<ExpectedWidget> children = {
        {xpWidgetClass_SubWindow, 10, 30, 235, 250, "", {{xpProperty_SubWindowType, xpSubWindowStyle_SubWindow}}},
        {xpWidgetClass_Button, 20, 40, 80, 62, " Open File", {kPush}},
        {xpWidgetClass_Button, 95, 40, 155, 62, " Goto DP", {kPush}},
        {xpWidgetClass_TextField, 170, 40, 225, 62, "", {kEntry}},
        {xpWidgetClass_Button, 20, 70, 100, 92, " Flight Data", {kPush}},
        {xpWidgetClass_Button, 110, 70, 190, 92, " Engine Data", {kPush}},
        {xpWidgetClass_Caption, 20, 100, 60, 122, "Skip Inc", {}},
        {xpWidgetClass_TextField, 70, 100, 110, 122, "25", {kEntry}},
        {xpWidgetClass_Caption, 120, 100, 170, 122, "Time Mult", {}},
        {xpWidgetClass_TextField, 180, 100, 220, 122, "1", {kEntry}},
        {xpWidgetClass_Button, 20, 130, 45, 152, " |<", {kPush}},
        {xpWidgetClass_Button, 50, 130, 75, 152, " <<", {kPush}},
        {xpWidgetClass_Button, 80, 130, 105, 152, " <", {kPush}},
        {xpWidgetClass_Button, 110, 130, 135, 152, " Stop", {kPush}},
        {xpWidgetClass_Button, 140, 130, 165, 152, " >", {kPush}},
        {xpWidgetClass_Button, 170, 130, 195, 152, " >>", {kPush}},
        {xpWidgetClass_Button, 200, 130, 225, 152, " >|", {kPush}},
        {xpWidgetClass_Progress,
         20,
         160,
         225,
         182,
         "",
         {{xpProperty_ProgressPosition, 0}, {xpProperty_ProgressMin, 0}, {xpProperty_ProgressMax, 100}}},
        {xpWidgetClass_Button, 20, 190, 45, 212, " [", {kPush}},
        {xpWidgetClass_TextField, 60, 190, 110, 212, "0", {kEntry}},
        {xpWidgetClass_TextField, 140, 190, 190, 212, "0", {kEntry}},
        {xpWidgetClass_Button, 200, 190, 225, 212, " ]", {kPush}},
        {xpWidgetClass_Button, 20, 220, 100, 242, " Save Segment", {kPush}},
        {xpWidgetClass_Caption, 120, 220, 200, 242, "Loop Playback", {}},
        {xpWidgetClass_Button,
         205,
         220,
         230,
         242,
         "",
         {{xpProperty_ButtonType, xpRadioButton},
          {xpProperty_ButtonBehavior, xpButtonBehaviorCheckBox},
          {xpProperty_ButtonState, 0}}},
        {xpWidgetClass_Caption, 10, 240, 230, 262, "", {}},
    };
    return children;
}

// The buttons that need a flight: disabled in a fresh window and enabled by loading a file. Open
// File, the two data window buttons and the loop checkbox are left out because they respond
// without one.
const ControlChild kPlaybackButtons[] = {kGoto,        kFirst, kSkipBack,  kPlayBackward, kStop,       kPlayForward,
                                         kSkipForward, kLast,  kMarkStart, kMarkEnd,      kSaveSegment};

// Adds one shared check to the transport fixture. It is a member because it looks up the playback
// buttons through the fixture's Child.
class ControlWindowTest : public TransportTest {
protected:
    void ExpectFreshWindow(XPWidgetID window);
};

// Describes a window nobody has used yet, with default texts, loop off and playback buttons
// disabled. It serves both the first window and the one built after Quit, so anything carried over
// from an old window fails here. An ASSERT in it leaves only this method, not the calling test.
void ControlWindowTest::ExpectFreshWindow(XPWidgetID window) {
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(simhost::Descriptor(window), kControlWindowTitle);
    EXPECT_EQ(simhost::WidgetClass(window), xpWidgetClass_MainWindow);
    EXPECT_EQ(simhost::Property(window, xpProperty_MainWindowHasCloseBoxes), 1);
    EXPECT_TRUE(simhost::IsVisible(window));
    int left = 0, top = 0, right = 0, bottom = 0;
    simhost::Geometry(window, &left, &top, &right, &bottom);
    // The window is 245 wide and 260 high; the order is left, top, right, bottom, with bottom the
    // smaller y.
    EXPECT_EQ(std::vector<int>({left, top, right, bottom}), std::vector<int>({300, 600, 545, 340}));

    const std::vector<XPWidgetID> children = simhost::Children(window);
    const std::vector<ExpectedWidget> &expected = ExpectedChildren();
    // Has to stop here on a mismatch, since the loop below uses one index for both lists.
    ASSERT_EQ(children.size(), expected.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
        const ExpectedWidget &e = expected[i];
        // Puts the child's index and label on each failure in the loop, as the comparisons alone
        // would not say which widget differs.
        SCOPED_TRACE("child " + std::to_string(i) + " \"" + e.Descriptor + "\"");
        EXPECT_EQ(simhost::WidgetClass(children[i]), e.Class);
        EXPECT_EQ(simhost::Descriptor(children[i]), e.Descriptor);
        simhost::Geometry(children[i], &left, &top, &right, &bottom);
        EXPECT_EQ(std::vector<int>({left, top, right, bottom}),
                  std::vector<int>({kLeft + e.Left, kTop - e.Top, kLeft + e.Right, kTop - e.Bottom}));
        for (const auto &property : e.Properties)
            EXPECT_EQ(simhost::Property(children[i], property.first), property.second) << "property " << property.first;
        EXPECT_TRUE(simhost::IsVisible(children[i]));
    }
    for (ControlChild button : kPlaybackButtons)
        EXPECT_EQ(simhost::Property(Child(button), xpProperty_Enabled), 0)
            << simhost::Descriptor(Child(button)) << " is enabled without a file";
}

TEST_F(ControlWindowTest, RunBuildsTheControlWindowInItsInitialState) { ExpectFreshWindow(ControlWindow()); }

TEST_F(ControlWindowTest, WithoutAFileOnlyTheFileButtonsFieldsAndTogglesRespond) {
    // The disabled playback buttons do nothing at all when clicked.
    for (ControlChild button : kPlaybackButtons) {
        // A click goes the way a user's would, so a disabled button must swallow it; a message
        // window would mean that the press had reached the plug-in.
        simhost::Click(Child(button));
        EXPECT_EQ(MessageWindow(), nullptr) << simhost::Descriptor(Child(button));
    }
    // -1 stands for a tick that applied no record, so the clicks on the two play buttons started
    // nothing.
    EXPECT_EQ(NextTick(), -1);
    EXPECT_EQ(Text(kGotoField), "");

    // 7 and 3 differ from the initial 25 and 1, so reading them back proves that the typing was
    // taken.
    Type(kSkipIncField, "7");
    Type(kTimeMultField, "3");
    EXPECT_EQ(Text(kSkipIncField), "7");
    EXPECT_EQ(Text(kTimeMultField), "3");
    TickLoop();
    EXPECT_EQ(simhost::Property(Child(kLoopCheckbox), xpProperty_ButtonState), 1);
    Press(" Flight Data");
    EXPECT_TRUE(simhost::IsVisible(simhost::FindWindow("Flight Data")));
    Press(" Open File");
    EXPECT_NE(simhost::FindWindow("Load Flight Data File"), nullptr);
}

TEST_F(ControlWindowTest, LoadingAFileEnablesThePlaybackButtons) {
    LoadIndexedFlight(10);
    // The counterpart of the check in ExpectFreshWindow: the same list of buttons, now with 1 for
    // enabled.
    for (ControlChild button : kPlaybackButtons)
        EXPECT_EQ(simhost::Property(Child(button), xpProperty_Enabled), 1) << simhost::Descriptor(Child(button));
    EXPECT_EQ(Text(kFileNameCaption), "flight.frd");
}

TEST_F(ControlWindowTest, DataButtonsToggleTheirWindows) {
    // Both windows are looked up before any button is pressed, which shows that they already exist
    // and are merely hidden. The presses then alternate, so a button that also changed the other
    // window would be caught.
    XPWidgetID flight = simhost::FindWindow("Flight Data");
    XPWidgetID engine = simhost::FindWindow("Engine Data");
    ASSERT_NE(flight, nullptr);
    ASSERT_NE(engine, nullptr);
    EXPECT_FALSE(simhost::IsVisible(flight));
    EXPECT_FALSE(simhost::IsVisible(engine));
    Press(" Flight Data");
    EXPECT_TRUE(simhost::IsVisible(flight));
    EXPECT_FALSE(simhost::IsVisible(engine));
    Press(" Engine Data");
    EXPECT_TRUE(simhost::IsVisible(engine));
    Press(" Flight Data");
    EXPECT_FALSE(simhost::IsVisible(flight));
    EXPECT_TRUE(simhost::IsVisible(engine));
    Press(" Engine Data");
    EXPECT_FALSE(simhost::IsVisible(engine));
}

// Clicks the main window's close box.
void ClickCloseBox(XPWidgetID window);

TEST_F(ControlWindowTest, CloseBoxHidesTheWindowsStopsPlaybackAndWritesNothingMore) {
    LoadIndexedFlight(100);
    Press(" Flight Data");
    Press(" Engine Data");
    Type(kTimeMultField, "2");
    TickLoop();
    Press(" >");  // looping over the whole file: 1 to 99
    // The multiplier of 2 moves two records per tick, so from record 1 the next two ticks apply 3
    // and 5. Position 5 is what Run has to find again below.
    EXPECT_EQ(NextTicks(2), (Ticks{3, 5}));
    ASSERT_TRUE(OverridesAre(1));

    ClickCloseBox(ControlWindow());
    // Looked up after the close: the windows must still be found, because the close box hides them
    // and does not destroy them.
    XPWidgetID flight = simhost::FindWindow("Flight Data");
    XPWidgetID engine = simhost::FindWindow("Engine Data");
    EXPECT_FALSE(simhost::IsVisible(ControlWindow()));
    EXPECT_FALSE(simhost::IsVisible(flight));
    EXPECT_FALSE(simhost::IsVisible(engine));
    EXPECT_TRUE(OverridesAre(0));
    // Recording starts only after the close, so the calls that hand the aircraft back are not
    // counted against the five quiet seconds.
    simhost::RecordCalls(true);
    simhost::AdvanceTime(5.0);
    EXPECT_TRUE(DataAccessCalls().empty()) << "the simulator's flight model is in charge again";
    simhost::RecordCalls(false);

    // Run shows the control window again as it was, stopped at the same
    // position; the data windows stay hidden.
    PickMenu("Run");
    EXPECT_TRUE(simhost::IsVisible(ControlWindow()));
    EXPECT_FALSE(simhost::IsVisible(flight));
    EXPECT_FALSE(simhost::IsVisible(engine));
    EXPECT_TRUE(OverridesAre(1));
    EXPECT_EQ(Text(kTimeMultField), "2");
    EXPECT_EQ(Text(kFileNameCaption), "flight.frd");
    EXPECT_EQ(Text(kGotoField), "5");
    EXPECT_EQ(simhost::Property(Child(kLoopCheckbox), xpProperty_ButtonState), 1);
    EXPECT_EQ(simhost::Property(Child(kPlayForward), xpProperty_Enabled), 1);
    EXPECT_EQ(NextTick(), -1) << "stopped";
    // 4 replaces the default step of 25, so one skip from position 5 lands on 9. A position lost
    // on closing would give another record.
    Type(kSkipIncField, "4");
    Press(" >>");
    EXPECT_EQ(AppliedRecord(), 9) << "steps on from where it stopped";
    // The close box cleared the visible flags: one press shows a window again.
    Press(" Flight Data");
    EXPECT_TRUE(simhost::IsVisible(flight));
}

TEST_F(ControlWindowTest, CloseBoxWhileStoppedLeavesThePositionAlone) {
    LoadIndexedFlight(100);
    GoTo("30");
    // Nothing is playing, so the close box has no playback to stop and must not move the position:
    // Goto still shows 30, and the first tick after Play applies 31.
    ClickCloseBox(ControlWindow());
    EXPECT_FALSE(simhost::IsVisible(ControlWindow()));
    EXPECT_EQ(NextTick(), -1);
    PickMenu("Run");
    EXPECT_EQ(Text(kGotoField), "30");
    Press(" >");
    EXPECT_EQ(NextTick(), 31);
}

TEST_F(ControlWindowTest, RunAfterQuitBuildsAFreshWindowWhileTheFileStaysLoaded) {
    LoadIndexedFlight(100);
    // These steps move the window away from its initial state (position, step, multiplier, loop, a
    // visible data window), so that ExpectFreshWindow can tell a new window from a reused one.
    GoTo("40");
    Type(kSkipIncField, "7");
    Type(kTimeMultField, "3");
    TickLoop();
    Press(" Flight Data");
    // Kept only to be compared with the new window's ID; it must not be used as a widget after
    // Quit.
    XPWidgetID oldWindow = ControlWindow();

    PickMenu("Quit");
    PickMenu("Run");
    XPWidgetID window = ControlWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_NE(window, oldWindow);
    ExpectFreshWindow(window);
    EXPECT_FALSE(simhost::IsVisible(simhost::FindWindow("Flight Data")));

    // The buttons are disabled, yet the file is still there: a press that
    // reaches the window plays it.
    Type(kGotoField, "60");
    XPWidgetID gotoButton = Child(kGoto);
    // Called before the press so that the 60 read below comes from this press and not from the
    // earlier move to 40.
    ForgetApplied();
    // A click would be swallowed by the disabled button, so the message is sent directly.
    // xpMode_UpChain passes it from the button up to its parents until one handles it, and the
    // first parameter names the button pressed.
    XPSendMessageToWidget(gotoButton, xpMsg_PushButtonPressed, xpMode_UpChain, reinterpret_cast<intptr_t>(gotoButton),
                          0);
    EXPECT_EQ(MessageWindow(), nullptr);
    EXPECT_EQ(AppliedRecord(), 60);
    EXPECT_EQ(Text(kGotoField), "60");
}

// Clicks the middle of the close box drawn inside the window's rectangle.
void ClickCloseBox(XPWidgetID window) {
    int left = 0, top = 0, right = 0, bottom = 0;
    simhost::Geometry(window, &left, &top, &right, &bottom);
    // The box's place is taken from what is drawn, not from fixed coordinates, so the click
    // follows the window.
    for (const simhost::DrawOp &op : simhost::DrawScreen()) {
        // The size test comes first because four coordinates are read from Ints below.
        if (op.Kind != "close_box" || op.Ints.size() < 4) continue;
        const int x = (op.Ints[0] + op.Ints[2]) / 2;
        const int y = (op.Ints[1] + op.Ints[3]) / 2;
        // Skips boxes belonging to other windows. As y grows upwards, a point below the window has
        // y less than bottom.
        if (x < left || x > right || y < bottom || y > top) continue;
        simhost::MouseDown(x, y);
        simhost::MouseUp(x, y);
        return;
    }
    // Reached when no drawn box lies inside the window, for example when it is hidden. It marks
    // the test as failed but does not end it.
    ADD_FAILURE() << "no close box drawn on the window";
}

// A message opens at its fixed place; Cancel closes it as OK does.
TEST_F(ControlWindowTest, TheMessageDialogHasItsRectanglesAndCancelClosesIt) {
    Press(" Open File");
    XPWidgetID dialog = simhost::FindWindow("Load Flight Data File");
    ASSERT_NE(dialog, nullptr);
    // A file name that cannot be opened is the means of getting a message window.
    simhost::TypeInto(simhost::FindWidget(xpWidgetClass_TextField, nullptr, dialog), "missing.frd");
    simhost::Click(simhost::FindWidget(xpWidgetClass_Button, " OK", dialog));
    XPWidgetID window = MessageWindow();
    ASSERT_NE(window, nullptr);
    std::vector<std::vector<int>> rects;
    std::vector<std::string> texts;
    {
        int l = 0, t = 0, r = 0, b = 0;
        simhost::Geometry(window, &l, &t, &r, &b);
        // The window's own rectangle goes in first, then one for each child, so rects has five
        // entries and texts, filled from the children alone, has four.
        rects.push_back({l, t, r, b});
    }
    for (XPWidgetID child : simhost::Children(window)) {
        int l = 0, t = 0, r = 0, b = 0;
        simhost::Geometry(child, &l, &t, &r, &b);
        rects.push_back({l, t, r, b});
        texts.push_back(simhost::Descriptor(child));
    }
    EXPECT_EQ(rects, (std::vector<std::vector<int>>{{300, 550, 550, 450},
                                                    {320, 530, 420, 508},
                                                    {320, 510, 420, 488},
                                                    {320, 480, 360, 458},
                                                    {370, 480, 410, 458}}));
    EXPECT_EQ(texts, (std::vector<std::string>{"Unable to create Data File.", "Check that Tarnwick directory exists",
                                               " OK", " Cancel"}));
    simhost::Click(simhost::FindWidget(xpWidgetClass_Button, " Cancel", window));
    EXPECT_NE(MessageWindow(), nullptr) << "a widget is never destroyed inside its own handler";
    // Cancel leaves the window in place until the clock runs; one simulated second is enough for
    // it to be gone.
    simhost::AdvanceTime(1.0);
    EXPECT_EQ(MessageWindow(), nullptr);
}

}  // namespace
}  // namespace tarnwick::test
