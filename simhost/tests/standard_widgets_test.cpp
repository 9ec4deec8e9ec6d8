// The standard widget classes driven by the mouse and keyboard the way a user
// drives them: the test builds a window and listens on it like a plug-in.
#include <XPStandardWidgets.h>
#include <XPWidgetUtils.h>
#include <XPWidgets.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "message_log.h"
#include "simhost/driver.h"

namespace {

using simhost::test::Handle;
using simhost::test::Recorder;
using simhost::test::SeenMessages;
using simhost::test::SeenOf;

// The fixture puts one main window on the screen with a recording callback on it, so each test can
// press keys and buttons through the simhost driver and then look at which widget messages came up
// to the window. Widgets under test are children of that window, which is how their reports reach
// its callback. The message log is shared state outside the fixture: SetUp empties it, and a test
// empties it again when its own setup would blur a count.
class StandardWidgets : public testing::Test {
protected:
    void SetUp() override {
        // The window covers x 100 to 300 and y 200 to 400, with y growing upward, so top is the
        // larger number. Every position used in the tests is chosen against this rectangle.
        window_ = XPCreateWidget(100, 400, 300, 200, 1, "Window", 1, nullptr, xpWidgetClass_MainWindow);
        XPAddWidgetCallback(window_, Recorder<0>);
        // Emptied last, so anything logged while the window was being set up can't enter a test's
        // counts.
        SeenMessages().clear();
    }

    // The widget is visible and a child of window_, not a root. A message it leaves unhandled can
    // therefore climb to the window's recorder.
    XPWidgetID Make(int left, int top, int right, int bottom, const char *text, int widgetClass) {
        return XPCreateWidget(left, top, right, bottom, 1, text, 0, window_, widgetClass);
    }

    std::vector<simhost::test::Seen> Received(XPWidgetMessage message) { return SeenOf(message); }

    XPWidgetID window_ = nullptr;
};

TEST_F(StandardWidgets, APushButtonReportsAPressReleasedInsideIt) {
    // The button spans x 110 to 170 and y 370 to 390. (120, 380) is inside it, while (250, 250) is
    // outside it but still inside the window.
    XPWidgetID button = Make(110, 390, 170, 370, " OK", xpWidgetClass_Button);
    simhost::MouseDown(120, 380);
    EXPECT_EQ(simhost::Property(button, xpProperty_Hilited), 1);
    EXPECT_TRUE(Received(xpMsg_PushButtonPressed).empty());
    simhost::MouseUp(120, 380);
    ASSERT_EQ(Received(xpMsg_PushButtonPressed).size(), 1u);
    EXPECT_EQ(Received(xpMsg_PushButtonPressed)[0].param1, reinterpret_cast<intptr_t>(button));
    EXPECT_EQ(simhost::Property(button, xpProperty_Hilited), 0);

    // The second press is dragged off before the release. The highlight follows the pointer and
    // goes out at once, and the count of one left from the first press must not grow.
    simhost::MouseDown(120, 380);
    simhost::MouseDrag(250, 250);
    EXPECT_EQ(simhost::Property(button, xpProperty_Hilited), 0);
    simhost::MouseUp(250, 250);  // released outside: no press
    EXPECT_EQ(Received(xpMsg_PushButtonPressed).size(), 1u);
}

// Runs on the window while the button's release is still being handled. The second argument of
// XPDestroyWidget takes the children too, so the button that sent the message is gone when this
// returns.
int DestroysItsWindowOnAPress(XPWidgetMessage message, XPWidgetID window, intptr_t, intptr_t) {
    if (message != xpMsg_PushButtonPressed) return 0;
    XPDestroyWidget(window, 1);
    return 1;
}

TEST_F(StandardWidgets, AHandlerMayDestroyTheWindowOfTheButtonBeingReleased) {
    XPWidgetID button = Make(110, 390, 170, 370, " OK", xpWidgetClass_Button);
    XPAddWidgetCallback(window_, DestroysItsWindowOnAPress);
    simhost::Click(button);
    EXPECT_FALSE(simhost::IsLiveWidget(button));
    EXPECT_FALSE(simhost::IsLiveWidget(window_));
    // After the destruction the driver must not send anything to the dead button, and a drag and
    // release with no target must not be recorded as a fault.
    simhost::MouseDrag(120, 380);  // the press target is gone
    simhost::MouseUp(120, 380);
    EXPECT_TRUE(simhost::RootWidgets().empty());
    EXPECT_TRUE(simhost::Faults().empty());
}

TEST_F(StandardWidgets, ADisabledButtonSwallowsTheMouseAndSendsNothing) {
    XPWidgetID button = Make(110, 390, 170, 370, " OK", xpWidgetClass_Button);
    XPSetWidgetProperty(button, xpProperty_Enabled, 0);
    SeenMessages().clear();
    simhost::Click(button);
    EXPECT_TRUE(Received(xpMsg_PushButtonPressed).empty());
    EXPECT_TRUE(Received(xpMsg_MouseDown).empty());  // not passed on to the window either
    // Enabling the same button and clicking the same spot shows that only the property held the
    // press back.
    XPSetWidgetProperty(button, xpProperty_Enabled, 1);
    simhost::Click(button);
    EXPECT_EQ(Received(xpMsg_PushButtonPressed).size(), 1u);
}

// The state goes from 0 to 1 on the down, is left alone by the up, and returns to 0 with the next
// full click. Each change is reported once, with the box in param1 and the new state in param2,
// and a check box never reports a push button press.
TEST_F(StandardWidgets, ACheckBoxTogglesOnTheDownAndReportsTheNewState) {
    XPWidgetID box = Make(110, 390, 130, 370, "", xpWidgetClass_Button);
    XPSetWidgetProperty(box, xpProperty_ButtonType, xpRadioButton);
    XPSetWidgetProperty(box, xpProperty_ButtonBehavior, xpButtonBehaviorCheckBox);
    XPSetWidgetProperty(box, xpProperty_ButtonState, 0);
    EXPECT_TRUE(Received(xpMsg_ButtonStateChanged).empty());  // set from code: no report
    simhost::MouseDown(120, 380);
    EXPECT_EQ(simhost::Property(box, xpProperty_ButtonState), 1);
    ASSERT_EQ(Received(xpMsg_ButtonStateChanged).size(), 1u);
    EXPECT_EQ(Received(xpMsg_ButtonStateChanged)[0].param1, reinterpret_cast<intptr_t>(box));
    EXPECT_EQ(Received(xpMsg_ButtonStateChanged)[0].param2, 1);
    simhost::MouseUp(120, 380);
    simhost::Click(box);
    EXPECT_EQ(simhost::Property(box, xpProperty_ButtonState), 0);
    EXPECT_EQ(Received(xpMsg_ButtonStateChanged).back().param2, 0);
    EXPECT_TRUE(Received(xpMsg_PushButtonPressed).empty());
}

// Typing "123" replaces the old "25" and gives three change reports, one for each character.
TEST_F(StandardWidgets, ATextFieldTakesFocusAndEditsAtTheCaret) {
    XPWidgetID field = Make(110, 390, 250, 370, "25", xpWidgetClass_TextField);
    simhost::TypeInto(field, "123");
    EXPECT_EQ(simhost::KeyboardFocus(), field);
    EXPECT_EQ(simhost::Descriptor(field), "123");
    EXPECT_EQ(Received(xpMsg_TextFieldChanged).size(), 3u);
    EXPECT_EQ(Received(xpMsg_TextFieldChanged)[0].param1, reinterpret_cast<intptr_t>(field));

    // The caret stood at 3, after the last character, and moves to 2. The delete then removes the
    // character before it and leaves the caret at 1, which is where the x goes in.
    simhost::PressKey(28);  // caret left, between 2 and 3
    simhost::PressKey(8);   // deletes the 2
    EXPECT_EQ(simhost::Descriptor(field), "13");
    simhost::PressKey('x');
    EXPECT_EQ(simhost::Descriptor(field), "1x3");
    simhost::PressKey(29);
    // The caret goes from 2 to 3 and then stays, since the text has three characters. The '!' is
    // appended there, leaving the selection start at 4.
    simhost::PressKey(29);  // stops at the end
    simhost::PressKey('!');
    EXPECT_EQ(simhost::Descriptor(field), "1x3!");
    EXPECT_EQ(simhost::Property(field, xpProperty_EditFieldSelStart), 4);
    const std::size_t changes = Received(xpMsg_TextFieldChanged).size();
    simhost::PressKey(28);  // a caret move is no edit
    EXPECT_EQ(Received(xpMsg_TextFieldChanged).size(), changes);
}

TEST_F(StandardWidgets, ATextFieldReplacesItsSelectionAndKeepsToItsMaximum) {
    XPWidgetID field = Make(110, 390, 250, 370, "abcdef", xpWidgetClass_TextField);
    // Keys go to the widget with the keyboard focus, so the click comes first. The selection is
    // set after it, so the click can't disturb it.
    simhost::Click(field);
    // Start 1 and end 4 select "bcd", the end being exclusive. The typed Z takes its place and the
    // caret lands behind it, at 2.
    XPSetWidgetProperty(field, xpProperty_EditFieldSelStart, 1);
    XPSetWidgetProperty(field, xpProperty_EditFieldSelEnd, 4);
    simhost::PressKey('Z');
    EXPECT_EQ(simhost::Descriptor(field), "aZef");
    XPSetWidgetProperty(field, xpProperty_MaxCharacters, 5);
    // The text has four characters and a limit of five, so the 1 fits at the caret and the 2 is
    // refused without changing anything.
    simhost::PressKey('1');
    simhost::PressKey('2');
    EXPECT_EQ(simhost::Descriptor(field), "aZ1ef");
    XPSetWidgetProperty(field, xpProperty_EditFieldSelStart, 0);
    XPSetWidgetProperty(field, xpProperty_EditFieldSelEnd, 5);
    simhost::PressKey(8);
    EXPECT_EQ(simhost::Descriptor(field), "");
    simhost::PressKey(8);  // nothing left to delete
    EXPECT_EQ(simhost::Descriptor(field), "");
}

// Of the 520 characters typed, the last eight are dropped.
TEST_F(StandardWidgets, ATextFieldHoldsAtMost512CharactersByDefault) {
    XPWidgetID field = Make(110, 390, 250, 370, "", xpWidgetClass_TextField);
    simhost::TypeInto(field, std::string(520, 'a'));
    EXPECT_EQ(simhost::Descriptor(field).size(), 512u);
}

TEST_F(StandardWidgets, AScrollBarStepsPagesAndReportsEachNewPosition) {
    // Vertical, 190 tall: 16-pixel buttons at both ends, the minimum at the bottom.
    XPWidgetID bar = Make(110, 390, 126, 200, "", xpWidgetClass_ScrollBar);
    XPSetWidgetProperty(bar, xpProperty_ScrollBarMax, 10);
    XPSetWidgetProperty(bar, xpProperty_ScrollBarSliderPosition, 5);
    XPSetWidgetProperty(bar, xpProperty_ScrollBarPageAmount, 3);
    // Each pair is a click height and the position expected after it, starting from 5. The lower
    // button covers 200 to 216 and the upper one 374 to 390, so 205 steps down and 385 steps up.
    // 230 hits the track below the slider and pages by 3, from 5 to 2. The last click finds the
    // slider at 0 already.
    const std::pair<int, int> clicks[] = {{205, 4}, {385, 5}, {230, 2}, {205, 1}, {205, 0}, {205, 0}};
    for (const auto &click : clicks) {
        simhost::MouseDown(118, click.first);
        simhost::MouseUp(118, click.first);
        EXPECT_EQ(simhost::Property(bar, xpProperty_ScrollBarSliderPosition), click.second) << "at y " << click.first;
    }
    // The reported positions are 4, 5, 2, 1 and 0, so index 2 is the page step.
    const auto reports = Received(xpMsg_ScrollBarSliderPositionChanged);
    ASSERT_EQ(reports.size(), 5u);  // not when it stayed at the minimum
    EXPECT_EQ(reports[2].param1, reinterpret_cast<intptr_t>(bar));
    EXPECT_EQ(reports[2].param2, 2);
}

// The push is only a message to the window. Hiding or destroying the window is left to whoever
// handles it.
TEST_F(StandardWidgets, TheCloseBoxReportsToTheWindowWhichStaysVisible) {
    XPSetWidgetProperty(window_, xpProperty_MainWindowHasCloseBoxes, 1);
    simhost::Click(window_);  // the middle of the window is no close box
    EXPECT_TRUE(Received(xpMessage_CloseButtonPushed).empty());
    simhost::ClickCloseBox(window_);
    ASSERT_EQ(Received(xpMessage_CloseButtonPushed).size(), 1u);
    EXPECT_EQ(Received(xpMessage_CloseButtonPushed)[0].param1, reinterpret_cast<intptr_t>(window_));
    EXPECT_TRUE(simhost::IsVisible(window_));
}

TEST_F(StandardWidgets, AWindowWithoutCloseBoxIgnoresThatCorner) {
    simhost::ClickCloseBox(window_);
    EXPECT_TRUE(Received(xpMessage_CloseButtonPushed).empty());
}

// The point (150, 380) lies in the caption, the panel and the window at once, and the recorder
// tags 1, 2 and 0 tell which of them saw the message and in what order.
TEST_F(StandardWidgets, TheMouseGoesToTheDeepestVisibleWidgetThenUpTheChain) {
    XPWidgetID panel = Make(105, 395, 295, 205, "", xpWidgetClass_SubWindow);
    XPWidgetID caption = XPCreateWidget(110, 390, 200, 370, 1, "Label", 0, panel, xpWidgetClass_Caption);
    XPAddWidgetCallback(caption, Recorder<1>);
    XPAddWidgetCallback(panel, Recorder<2>);
    SeenMessages().clear();
    simhost::MouseDown(150, 380);
    std::vector<int> order;
    for (const auto &seen : Received(xpMsg_MouseDown)) order.push_back(seen.tag);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 0}));  // caption, panel, the window that takes it
    // Mouse messages carry a pointer to the mouse state in param1. It is only compared with null
    // here, because the call it was passed to has already returned.
    const auto *mouse = reinterpret_cast<const XPMouseState_t *>(Received(xpMsg_MouseDown)[0].param1);
    ASSERT_NE(mouse, nullptr);
    simhost::MouseDrag(160, 370);
    simhost::MouseUp(160, 370);
    ASSERT_EQ(Received(xpMsg_MouseUp).size(), 1u);
    EXPECT_EQ(Received(xpMsg_MouseUp)[0].tag, 0);  // to the window that took the press

    // A hidden widget is passed over in the hit test, so the same point now reaches the panel
    // first.
    XPHideWidget(caption);
    SeenMessages().clear();
    simhost::MouseDown(150, 380);
    EXPECT_EQ(Received(xpMsg_MouseDown).front().tag, 2);
}

TEST_F(StandardWidgets, AWidgetUnderAnotherWindowIsNotHit) {
    XPWidgetID button = Make(110, 390, 170, 370, " OK", xpWidgetClass_Button);
    // The cover is created later and so stands in front, last in RootWidgets. It spans x 50 to 200
    // and y 300 to 450, which hides the whole button.
    XPWidgetID cover = XPCreateWidget(50, 450, 200, 300, 1, "Cover", 1, nullptr, xpWidgetClass_MainWindow);
    simhost::Click(button);
    EXPECT_TRUE(Received(xpMsg_PushButtonPressed).empty());
    EXPECT_EQ(simhost::RootWidgets().back(), cover);
    XPHideWidget(cover);
    simhost::Click(button);
    EXPECT_EQ(Received(xpMsg_PushButtonPressed).size(), 1u);
}

// A custom widget that eats the first click on a window in the back.
int EatsFirstClick(XPWidgetMessage message, XPWidgetID widget, intptr_t param1, intptr_t param2) {
    // Recorded before any return, so a click that gets eaten is logged as well.
    simhost::test::Record(9, message, widget, param1, param2);
    // The last argument asks for the click to be eaten when it had to bring the window forward. A
    // nonzero result means that happened.
    if (XPUSelectIfNeeded(message, widget, param1, param2, 1) != 0) return 1;
    // With the window already in front, the widget takes all three mouse messages itself, so none
    // climbs to the window's recorder and each is counted once.
    return message == xpMsg_MouseDown || message == xpMsg_MouseUp || message == xpMsg_MouseDrag ? 1 : 0;
}

TEST_F(StandardWidgets, AnEatenClickOnlyRaisesTheWindowAndLosesItsDragAndUp) {
    XPWidgetID list = XPCreateCustomWidget(110, 390, 200, 300, 1, "", 0, window_, EatsFirstClick);
    // The other window is in front but doesn't overlap the list, so the press still hits the
    // window behind.
    XPWidgetID other = XPCreateWidget(400, 400, 500, 300, 1, "Other", 1, nullptr, xpWidgetClass_MainWindow);
    EXPECT_EQ(simhost::RootWidgets().back(), other);
    SeenMessages().clear();
    simhost::MouseDown(150, 350);
    simhost::MouseDrag(151, 350);
    simhost::MouseUp(151, 350);
    EXPECT_EQ(simhost::RootWidgets().back(), window_);
    EXPECT_EQ(Received(xpMsg_MouseDown).size(), 1u);
    EXPECT_TRUE(Received(xpMsg_MouseDrag).empty());
    EXPECT_TRUE(Received(xpMsg_MouseUp).empty());
    simhost::Click(list);  // now in front: the widget gets the whole click
    EXPECT_EQ(Received(xpMsg_MouseUp).size(), 1u);
}

// One click does both jobs here: the window comes to the front and the button still reports its
// press.
TEST_F(StandardWidgets, StandardWidgetsRaiseTheirWindowWithoutEatingTheClick) {
    XPWidgetID button = Make(110, 390, 170, 370, " OK", xpWidgetClass_Button);
    XPCreateWidget(400, 400, 500, 300, 1, "Other", 1, nullptr, xpWidgetClass_MainWindow);
    simhost::Click(button);
    EXPECT_EQ(simhost::RootWidgets().back(), window_);
    EXPECT_EQ(Received(xpMsg_PushButtonPressed).size(), 1u);
}

}  // namespace
