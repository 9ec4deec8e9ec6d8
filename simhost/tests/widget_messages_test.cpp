// The widget library's core through the C ABI: callbacks and dispatch, the
// messages of creation, destruction, properties and descriptors, descriptor
// copying, visibility and z-order.
#include <XPStandardWidgets.h>
#include <XPWidgetUtils.h>
#include <XPWidgets.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "message_log.h"
#include "simhost/driver.h"

namespace {

using simhost::test::Handle;
using simhost::test::Recorder;
using simhost::test::SeenMessages;
using simhost::test::SeenOf;
using simhost::test::TagsThatSaw;

// Taken from the user range, so the library never sends this number itself and each sighting in
// the log comes from a test's own send.
constexpr XPWidgetMessage kProbe = xpMsg_UserStart + 1;

// A null container makes the widget a root, anything else makes it a child of that container.
// Every widget gets the same bounds (left 0, top 100, right 100, bottom 0) and starts visible, so
// tests differ only in tree shape, function and text.
XPWidgetID Custom(XPWidgetID container, XPWidgetFunc_t function = Recorder<0>, const char *text = "") {
    return XPCreateCustomWidget(0, 100, 100, 0, 1, text, container == nullptr, container, function);
}

// The number in Recorder<N> is the tag under which its messages are logged, so a list of tags
// gives the order of the calls.
TEST(WidgetCallbacks, NewestFirstThenOlderThenTheWidgetFunction) {
    XPWidgetID widget = Custom(nullptr);
    XPAddWidgetCallback(widget, Recorder<1>);
    XPAddWidgetCallback(widget, Recorder<2>);
    SeenMessages().clear();
    EXPECT_EQ(XPSendMessageToWidget(widget, kProbe, xpMode_Direct, 0, 0), 0);
    EXPECT_EQ(TagsThatSaw(kProbe), (std::vector<int>{2, 1, 0}));

    SeenMessages().clear();
    // From here tag 1 claims the probe: the send returns 1 and the widget's own function, tag 0,
    // is no longer reached.
    Handle(1, kProbe);
    EXPECT_EQ(XPSendMessageToWidget(widget, kProbe, xpMode_Direct, 0, 0), 1);
    EXPECT_EQ(TagsThatSaw(kProbe), (std::vector<int>{2, 1}));

    SeenMessages().clear();
    // This mode ignores the claim when deciding whom to call, but still reports it in the result.
    EXPECT_EQ(XPSendMessageToWidget(widget, kProbe, xpMode_DirectAllCallbacks, 0, 0), 1);
    EXPECT_EQ(TagsThatSaw(kProbe), (std::vector<int>{2, 1, 0}));

    SeenMessages().clear();
    // Only the newest callback is asked. Tag 2 does not handle the probe, so the result is 0
    // although tag 1 would have.
    EXPECT_EQ(XPSendMessageToWidget(widget, kProbe, xpMode_Once, 0, 0), 0);
    EXPECT_EQ(TagsThatSaw(kProbe), std::vector<int>{2});
}

TEST(WidgetCallbacks, AddingOneSendsItACreateWithParam1One) {
    XPWidgetID widget = Custom(nullptr);
    // Drops the widget's own creation message, leaving just what adding the callback causes.
    SeenMessages().clear();
    XPAddWidgetCallback(widget, Recorder<1>);
    ASSERT_EQ(SeenMessages().size(), 1u);
    EXPECT_EQ(SeenMessages()[0].tag, 1);
    EXPECT_EQ(SeenMessages()[0].message, xpMsg_Create);
    EXPECT_EQ(SeenMessages()[0].param1, 1);
}

TEST(WidgetDispatch, UpChainGoesToParentsOnlyWhileUnhandled) {
    XPWidgetID window = Custom(nullptr, Recorder<0>);
    XPWidgetID panel = Custom(window, Recorder<1>);
    XPWidgetID leaf = Custom(panel, Recorder<2>);
    SeenMessages().clear();
    EXPECT_EQ(XPSendMessageToWidget(leaf, kProbe, xpMode_UpChain, 5, 6), 0);
    EXPECT_EQ(TagsThatSaw(kProbe), (std::vector<int>{2, 1, 0}));
    // Index 2 is the third stop of the climb: the function is told its own widget there, not the
    // leaf the message was sent to, while the parameters arrive unchanged.
    EXPECT_EQ(SeenOf(kProbe)[2].widget, window);
    EXPECT_EQ(SeenOf(kProbe)[2].param1, 5);

    SeenMessages().clear();
    Handle(1, kProbe);
    EXPECT_EQ(XPSendMessageToWidget(leaf, kProbe, xpMode_UpChain, 0, 0), 1);
    EXPECT_EQ(TagsThatSaw(kProbe), (std::vector<int>{2, 1}));
}

TEST(WidgetDispatch, RecursiveReachesTheWidgetThenEveryDescendant) {
    XPWidgetID window = Custom(nullptr, Recorder<0>);
    XPWidgetID first = Custom(window, Recorder<1>);
    Custom(first, Recorder<2>);
    Custom(window, Recorder<3>);
    // The top widget handles the probe, yet the walk goes on. The order is depth first: tag 2, a
    // grandchild, comes before tag 3, the second child.
    Handle(0, kProbe);
    SeenMessages().clear();
    EXPECT_EQ(XPSendMessageToWidget(window, kProbe, xpMode_Recursive, 0, 0), 1);
    EXPECT_EQ(TagsThatSaw(kProbe), (std::vector<int>{0, 1, 2, 3}));
}

TEST(WidgetMessages, CreateCarriesTheDescriptorAlreadySet) {
    // Static because a widget function is a plain pointer without user data, and a local struct
    // cannot use the automatic variables around it.
    static std::string descriptorAtCreate;
    struct Peek {
        static int Function(XPWidgetMessage message, XPWidgetID widget, intptr_t param1, intptr_t) {
            // A param1 of 0 marks the widget's own creation; a callback added later gets 1.
            if (message == xpMsg_Create && param1 == 0) {
                char text[32] = {};
                // The size passed leaves out the last byte, which stays zero and ends the text
                // even if the copy fills all 31 others.
                XPGetWidgetDescriptor(widget, text, sizeof text - 1);
                descriptorAtCreate = text;
            }
            return 0;
        }
    };
    Custom(nullptr, Peek::Function, "hello");
    EXPECT_EQ(descriptorAtCreate, "hello");
}

TEST(WidgetMessages, PropertyChangedGoesToTheWidgetEvenForTheSameValue) {
    XPWidgetID window = Custom(nullptr, Recorder<0>);
    XPWidgetID child = Custom(window, Recorder<1>);
    // Starts at -1 so that the 0 below proves the call wrote it. The flag is needed because an
    // unset property and one holding 0 both return 0.
    int exists = -1;
    EXPECT_EQ(XPGetWidgetProperty(child, 1901, &exists), 0);
    EXPECT_EQ(exists, 0);
    SeenMessages().clear();
    XPSetWidgetProperty(child, 1901, 12);
    XPSetWidgetProperty(child, 1901, 12);
    const std::vector<simhost::test::Seen> changes = SeenOf(xpMsg_PropertyChanged);
    // Two sets give two messages, both with tag 1 if the parent's recorder, tag 0, is left out as
    // intended.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1].tag, 1);
    EXPECT_EQ(changes[1].param1, 1901);
    EXPECT_EQ(changes[1].param2, 12);
    EXPECT_EQ(XPGetWidgetProperty(child, 1901, &exists), 12);
    EXPECT_EQ(exists, 1);
}

TEST(WidgetMessages, DescriptorChangedFollowsASetAndNullBecomesEmpty) {
    XPWidgetID widget = Custom(nullptr, Recorder<0>, "old");
    SeenMessages().clear();
    XPSetWidgetDescriptor(widget, nullptr);
    EXPECT_EQ(SeenOf(xpMsg_DescriptorChanged).size(), 1u);
    // No buffer and size 0 ask just for the length, and 0 means the old text is gone.
    EXPECT_EQ(XPGetWidgetDescriptor(widget, nullptr, 0), 0);
}

TEST(WidgetDescriptors, CopyLikeStrncpyAndReturnTheFullLength) {
    XPWidgetID widget = Custom(nullptr, Recorder<0>, "abcdef");
    char buffer[8];
    // The filler shows exactly which bytes the next call writes.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(XPGetWidgetDescriptor(widget, buffer, 4), 6);
    EXPECT_EQ(std::string(buffer, 5), "abcd#");  // not terminated, nothing past the size
    std::memset(buffer, '#', sizeof buffer);
    // Size 7 holds the six letters and the terminator, so the byte at index 7 keeps its filler.
    EXPECT_EQ(XPGetWidgetDescriptor(widget, buffer, 7), 6);
    EXPECT_STREQ(buffer, "abcdef");
    EXPECT_EQ(buffer[7], '#');
    // Without a buffer, or with a negative size, nothing can be copied, but the length is still
    // returned.
    EXPECT_EQ(XPGetWidgetDescriptor(widget, nullptr, 100), 6);
    EXPECT_EQ(XPGetWidgetDescriptor(widget, buffer, -3), 6);
}

TEST(WidgetDestruction, ChildrenGoFirstThenTheWidget) {
    XPWidgetID window = Custom(nullptr, Recorder<0>);
    XPWidgetID panel = Custom(window, Recorder<1>);
    Custom(panel, Recorder<2>);
    SeenMessages().clear();
    XPDestroyWidget(window, 1);
    // The deepest widget is told first, so each child hears of its end before its parent does.
    EXPECT_EQ(TagsThatSaw(xpMsg_Destroy), (std::vector<int>{2, 1, 0}));
    EXPECT_FALSE(simhost::IsLiveWidget(panel));
    EXPECT_TRUE(simhost::RootWidgets().empty());
}

TEST(WidgetDestruction, WithoutChildrenTheyAreOrphanedAndOffScreen) {
    XPWidgetID window = Custom(nullptr, Recorder<0>);
    XPWidgetID child = Custom(window, Recorder<1>);
    XPDestroyWidget(window, 0);
    ASSERT_TRUE(simhost::IsLiveWidget(child));
    EXPECT_EQ(XPGetParentWidget(child), nullptr);
    // The child was not created as a root, so once its parent is gone it belongs to no window and
    // counts as invisible.
    EXPECT_EQ(XPIsWidgetVisible(child), 0);
    EXPECT_TRUE(SeenOf(xpMsg_Destroy).size() == 1 && SeenOf(xpMsg_Destroy)[0].tag == 0);
}

TEST(WidgetDestruction, DestroyedAndJunkHandlesAreFaultsNotCrashes) {
    XPWidgetID widget = Custom(nullptr);
    XPDestroyWidget(widget, 1);
    // The address of a plain int stands for a handle the library never gave out.
    int junk = 0;
    XPSetWidgetProperty(widget, 1, 1);
    XPShowWidget(&junk);
    EXPECT_EQ(XPGetWidgetProperty(&junk, 1, nullptr), 0);
    // A bad container is reported, but the widget is still created.
    EXPECT_EQ(XPCreateWidget(0, 10, 10, 0, 1, "", 0, &junk, xpWidgetClass_Caption) != nullptr, true);
    // One fault for each of the four calls above, in call order: the first names the destroyed
    // widget, the second the junk one.
    ASSERT_EQ(simhost::Faults().size(), 4u);
    EXPECT_NE(simhost::Faults()[0].find("destroyed widget"), std::string::npos);
    EXPECT_NE(simhost::Faults()[1].find("junk widget"), std::string::npos);
    // Null is no handle at all: ignored quietly.
    XPHideWidget(nullptr);
    EXPECT_EQ(simhost::Faults().size(), 4u);
}

TEST(WidgetVisibility, ShownOnlyWhenItAndEveryAncestorAre) {
    XPWidgetID window = Custom(nullptr, Recorder<0>);
    XPWidgetID panel = Custom(window, Recorder<1>);
    XPWidgetID leaf = Custom(panel, Recorder<2>);
    EXPECT_EQ(XPIsWidgetVisible(leaf), 1);
    SeenMessages().clear();
    XPHideWidget(panel);
    // The repeat changes nothing and must send no second message.
    XPHideWidget(panel);
    EXPECT_EQ(TagsThatSaw(xpMsg_Hidden), (std::vector<int>{1, 0}));  // once, up the chain
    // The leaf itself was never hidden, and its tag 2 got no message; it is out of sight because
    // its parent is.
    EXPECT_EQ(XPIsWidgetVisible(leaf), 0);
    EXPECT_EQ(XPIsWidgetVisible(window), 1);
    XPShowWidget(panel);
    XPShowWidget(panel);
    EXPECT_EQ(TagsThatSaw(xpMsg_Shown), (std::vector<int>{1, 0}));
    EXPECT_EQ(XPIsWidgetVisible(leaf), 1);
    XPWidgetID loose = XPCreateCustomWidget(0, 10, 10, 0, 1, "", 0, nullptr, Recorder<3>);
    EXPECT_EQ(XPIsWidgetVisible(loose), 0);  // in no window
}

TEST(WidgetZOrder, NewRootsGoInFrontAndSelectIfNeededRaisesTheOneClicked) {
    XPWidgetID back = Custom(nullptr, Recorder<0>);
    XPWidgetID front = Custom(nullptr, Recorder<1>);
    XPWidgetID child = Custom(back, Recorder<2>);
    // The list runs from back to front, so the newest root is last.
    EXPECT_EQ(simhost::RootWidgets(), (std::vector<XPWidgetID>{back, front}));
    EXPECT_EQ(XPIsWidgetInFront(front), 1);
    EXPECT_EQ(XPUSelectIfNeeded(xpMsg_MouseDrag, child, 0, 0, 1), 0);  // only a press raises
    // Pressing on a child raises the root above it, and the 1 says the click was used up by that.
    EXPECT_EQ(XPUSelectIfNeeded(xpMsg_MouseDown, child, 0, 0, 1), 1);
    EXPECT_EQ(simhost::RootWidgets(), (std::vector<XPWidgetID>{front, back}));
    EXPECT_EQ(XPUSelectIfNeeded(xpMsg_MouseDown, child, 0, 0, 1), 0);  // already in front
    // Here the last argument is 0: the window is still raised, as the next line checks, but the
    // click is not reported as used.
    EXPECT_EQ(XPUSelectIfNeeded(xpMsg_MouseDown, front, 0, 0, 0), 0);
    EXPECT_EQ(XPIsWidgetInFront(front), 1);
    // A hidden window in front does not count.
    XPHideWidget(front);
    EXPECT_EQ(XPIsWidgetInFront(back), 1);
}

TEST(WidgetTree, ChildrenAndGeometryAreReported) {
    // Vertical coordinates grow upwards, so top is larger than bottom: this window spans 100 to
    // 200 in height.
    XPWidgetID window = XPCreateWidget(10, 200, 110, 100, 1, "w", 1, nullptr, xpWidgetClass_MainWindow);
    XPWidgetID a = XPCreateWidget(20, 190, 60, 170, 1, "a", 0, window, xpWidgetClass_Caption);
    XPWidgetID b = XPCreateWidget(20, 160, 60, 140, 1, "b", 0, window, xpWidgetClass_Caption);
    EXPECT_EQ(XPCountChildWidgets(window), 2);
    EXPECT_EQ(XPGetNthChildWidget(window, 1), b);
    EXPECT_EQ(XPGetNthChildWidget(window, 2), nullptr);
    EXPECT_EQ(XPFindRootWidget(a), window);
    int left = 0, top = 0;
    XPGetWidgetGeometry(a, &left, &top, nullptr, nullptr);
    EXPECT_EQ(left, 20);
    EXPECT_EQ(top, 190);
    // The point (30, 150) lies in b, which spans 20 to 60 across and 140 to 160 up. At 90 across
    // it is beyond both captions, so the window itself is found.
    EXPECT_EQ(XPGetWidgetForLocation(window, 30, 150, 1, 1), b);
    EXPECT_EQ(XPGetWidgetForLocation(window, 90, 150, 1, 1), window);
    EXPECT_EQ(simhost::FindWidget(xpWidgetClass_Caption, "b", window), b);
    EXPECT_EQ(simhost::FindWindow("w"), window);
    EXPECT_EQ(simhost::WidgetClass(a), xpWidgetClass_Caption);
}

}  // namespace
