// The list box as a user meets it in the plug-in: the file dialog's list of
// data files, drawn on the simulated screen, scrolled and clicked with the
// mouse at screen coordinates, and commanded through its properties the way
// the dialog (or any other user of the widget) does.
#include <XPLMGraphics.h>
#include <XPStandardWidgets.h>
#include <XPWidgets.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/listbox_helpers.h"
#include "widgets/list_box.h"

namespace tarnwick::test {
namespace {

using namespace tarnwick;  // the list box's property and message numbers
using Texts = std::vector<std::string>;

// What the list box reports to its window when the mouse is released.
struct SelectionReport {
    XPWidgetID ListBox;
    intptr_t Index;
    std::string Descriptor;
};
std::vector<SelectionReport> Reports;

// Watches the dialog's messages without handling them, so the dialog still
// sees every report.
int RecordSelection(XPWidgetMessage message, XPWidgetID, intptr_t param1, intptr_t param2) {
    if (message == ListBoxItemSelected) {
        XPWidgetID box = reinterpret_cast<XPWidgetID>(param1);
        Reports.push_back({box, param2, simhost::Descriptor(box)});
    }
    return 0;
}

class ListBoxTest : public FileDialogTest {
protected:
    // `count` data files, then the load dialog, whose list box starts at the
    // first of them.
    void OpenWith(int count) {
        std::vector<std::string> files;
        for (int i = 0; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "flight%02d.frd", i);
            files.push_back(name);
        }
        WriteDataFiles(files);
        names_ = files;  // the host lists a folder in byte order, which these names already have
        ASSERT_NE(OpenLoad(), nullptr);
        Reports.clear();
        XPAddWidgetCallback(Dialog(), RecordSelection);
    }
    // Listed names first .. first + count - 1.
    Texts Names(int first, int count) const { return Texts(names_.begin() + first, names_.begin() + first + count); }
    int Position() const { return static_cast<int>(List().Property(ListBoxScrollPosition)); }
    int Selected() const { return static_cast<int>(List().Property(ListBoxCurrentItem)); }
    void PageDown() { List().ClickScrollBar(List().Track().InDownPage()); }
    void PageUp() { List().ClickScrollBar(List().Track().InUpPage()); }

    Texts names_;
};

TEST_F(ListBoxTest, ANewListShowsSixteenSlotsFromItsFirstItemWithTheFirstSelected) {
    OpenWith(20);
    const ListBoxProbe list = List();
    ScreenRect area = list.Area();
    ASSERT_EQ(area.Top - area.Bottom, 200);
    EXPECT_EQ(list.Property(ListBoxVisibleRows), 16);
    EXPECT_EQ(list.Property(ListBoxPageSize), 16);
    EXPECT_EQ(list.Property(ListBoxScrollMin), 0);
    EXPECT_EQ(list.Property(ListBoxScrollMax), 20);
    EXPECT_EQ(list.Property(ListBoxScrollPosition), 20);
    EXPECT_EQ(list.Property(ListBoxCurrentItem), 0);
    EXPECT_EQ(list.Property(ListBoxThumbDrag), 0);
    EXPECT_EQ(list.DrawnRows(), Names(0, 16));
    EXPECT_EQ(list.HighlightedSlots(), std::vector<int>{0});
    EXPECT_EQ(list.DrawnTrackValue(), 20);
}

TEST_F(ListBoxTest, PageAreasMoveSixteenItemsAndStopAtTheEnds) {
    OpenWith(20);
    PageDown();
    EXPECT_EQ(Position(), 4);
    EXPECT_EQ(List().DrawnRows(), Names(16, 4));
    EXPECT_EQ(List().DrawnTrackValue(), 4);
    PageDown();
    EXPECT_EQ(Position(), 0);
    EXPECT_EQ(List().DrawnRows(), Texts{}) << "the first visible item is 20, past the list";
    PageDown();
    EXPECT_EQ(Position(), 0);
    PageUp();
    EXPECT_EQ(Position(), 16);
    EXPECT_EQ(List().DrawnRows(), Names(4, 16));
    PageUp();
    EXPECT_EQ(Position(), 20);
    EXPECT_EQ(List().DrawnRows(), Names(0, 16));
    EXPECT_EQ(Selected(), 0) << "scrolling never selects";
}

TEST_F(ListBoxTest, EndButtonsMoveOneItemAndStopAtTheEnds) {
    OpenWith(20);
    List().ClickScrollBar(List().Track().InUpButton());
    EXPECT_EQ(Position(), 20) << "up at the maximum stays";
    List().ClickScrollBar(List().Track().InDownButton());
    EXPECT_EQ(Position(), 19);
    EXPECT_EQ(List().DrawnRows(), Names(1, 16));
    PageDown();
    PageDown();
    ASSERT_EQ(Position(), 0);
    List().ClickScrollBar(List().Track().InDownButton());
    EXPECT_EQ(Position(), 0) << "down at the minimum stays";
    List().ClickScrollBar(List().Track().InUpButton());
    EXPECT_EQ(Position(), 1);
    EXPECT_EQ(List().DrawnRows(), Names(19, 1));
}

TEST_F(ListBoxTest, TheSelectionIsHighlightedOnlyWhileItsRowIsVisible) {
    OpenWith(20);
    List().ClickSlot(2);
    EXPECT_EQ(Selected(), 2);
    EXPECT_EQ(List().HighlightedSlots(), std::vector<int>{2});
    List().ClickScrollBar(List().Track().InDownButton());  // first visible item 1
    EXPECT_EQ(List().HighlightedSlots(), std::vector<int>{1});
    List().ClickSlot(3);
    EXPECT_EQ(Selected(), 4) << "a click selects the item shown in the slot";
    PageDown();  // first visible item 17
    EXPECT_EQ(List().HighlightedSlots(), std::vector<int>{});
    // Another user's selection is shown where it is, without scrolling there.
    List().SetProperty(ListBoxCurrentItem, 18);
    EXPECT_EQ(Position(), 3);
    EXPECT_EQ(List().HighlightedSlots(), std::vector<int>{1});
    List().SetProperty(ListBoxCurrentItem, 5);
    EXPECT_EQ(List().HighlightedSlots(), std::vector<int>{});
}

TEST_F(ListBoxTest, APressOnTheScrollBarsLeftEdgeSelectsNothingAndScrolls) {
    OpenWith(20);
    const ListBoxProbe list = List();
    const ScreenRect area = list.Area();
    const int y = list.Track().InDownPage();  // over a row that holds an item
    const int slot = (area.Top - y) / 12;
    ASSERT_LT(slot, 16);
    simhost::MouseDown(area.Right - 20, y);
    simhost::MouseUp(area.Right - 20, y);
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(Position(), 4) << "handled as a press on the down page area";
    EXPECT_EQ(Reports.size(), 1u) << "a release on the shared edge is also over the list";
    // One pixel to the left is the list's own.
    PageUp();
    ASSERT_EQ(Position(), 20);
    simhost::MouseDown(area.Right - 21, y);
    simhost::MouseUp(area.Right - 21, y);
    EXPECT_EQ(Selected(), slot);
    EXPECT_EQ(Position(), 20);
}

TEST_F(ListBoxTest, APressBelowTheLastItemKeepsTheSelectionAndTheReleaseStillReportsIt) {
    OpenWith(3);
    List().ClickSlot(1);
    ASSERT_EQ(Selected(), 1);
    TypeName("edited.frd");
    Reports.clear();
    List().ClickSlot(10);
    EXPECT_EQ(Selected(), 1);
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_EQ(Reports[0].ListBox, List().Widget());
    EXPECT_EQ(Reports[0].Index, 1);
    EXPECT_EQ(Reports[0].Descriptor, names_[1]);
    EXPECT_EQ(Name(), names_[1]) << "the dialog takes the reported item again";
}

TEST_F(ListBoxTest, AfterScrollingAPressOnASlotPastTheLastItemKeepsTheSelection) {
    OpenWith(20);
    List().ClickSlot(3);
    ASSERT_EQ(Selected(), 3);
    PageDown();  // items 16 to 19 in the top four slots
    Reports.clear();
    List().ClickSlot(6);
    EXPECT_EQ(Selected(), 3);
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_EQ(Reports[0].Index, 3);
    EXPECT_EQ(Name(), names_[3]);
}

TEST_F(ListBoxTest, ReleasesReportOnlyOverTheListArea) {
    OpenWith(3);
    const ListBoxProbe list = List();
    const ScreenRect area = list.Area();
    simhost::MouseDown(list.SlotX(), list.SlotY(2));
    simhost::MouseUp(area.Right + 5, list.SlotY(2));  // beyond the scroll bar
    EXPECT_EQ(Selected(), 2) << "the press selects";
    EXPECT_TRUE(Reports.empty()) << "a release outside the list reports nothing";
    simhost::MouseDown(list.ScrollBarX(), list.Track().InDownButton());
    simhost::MouseUp(list.SlotX(), list.SlotY(0));  // the release does not hit-test again
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_EQ(Reports[0].Index, 2);
}

TEST_F(ListBoxTest, ASelectionThatNamesNoItemIsReportedWithAnEmptyText) {
    OpenWith(3);
    for (intptr_t index : {intptr_t{-1}, intptr_t{3}, intptr_t{1000}}) {
        SCOPED_TRACE(index);
        TypeName("kept.frd");
        List().SetProperty(ListBoxCurrentItem, index);
        Reports.clear();
        List().ClickSlot(5);
        ASSERT_EQ(Reports.size(), 1u);
        EXPECT_EQ(Reports[0].Index, index);
        EXPECT_EQ(Reports[0].Descriptor, "");
        EXPECT_EQ(Name(), "");
        EXPECT_EQ(List().HighlightedSlots(), std::vector<int>{});
    }
}

TEST_F(ListBoxTest, AnEmptyListDrawsNoRowsAndReportsNothing) {
    OpenWith(0);
    const ListBoxProbe list = List();
    for (int property : {ListBoxCurrentItem, ListBoxScrollMax, ListBoxScrollPosition, ListBoxScrollMin})
        EXPECT_EQ(list.Property(property), 0) << property;
    EXPECT_EQ(list.DrawnRows(), Texts{});
    EXPECT_EQ(list.HighlightedSlots(), std::vector<int>{});
    TypeName("typed.frd");
    list.ClickSlot(0);
    EXPECT_TRUE(Reports.empty());
    EXPECT_EQ(Name(), "typed.frd");
}

TEST_F(ListBoxTest, TheFirstClickOnADialogBehindAnotherWindowOnlyBringsItToTheFront) {
    OpenWith(3);
    // A click on the control window's background brings it in front of the dialog.
    const ScreenRect control = RectOf(ControlWindow());
    simhost::MouseDown(control.Right - 3, control.Bottom + 3);
    simhost::MouseUp(control.Right - 3, control.Bottom + 3);
    ASSERT_EQ(simhost::RootWidgets().back(), ControlWindow());
    List().ClickSlot(2);
    EXPECT_EQ(Selected(), 0);
    EXPECT_TRUE(Reports.empty());
    EXPECT_EQ(Name(), names_[0]);
    EXPECT_EQ(simhost::RootWidgets().back(), Dialog());
    List().ClickSlot(2);
    EXPECT_EQ(Selected(), 2);
    EXPECT_EQ(Name(), names_[2]);
}

TEST_F(ListBoxTest, ThumbDragMapsTheThumbBetweenTheEndButtonsOntoTheScrollRange) {
    OpenWith(20);
    const ListBoxProbe list = List();
    const ListBoxTrack track = list.Track();
    const int x = list.ScrollBarX();
    simhost::MouseDown(x, track.InThumb());
    EXPECT_EQ(list.Property(ListBoxThumbDrag), 1);
    EXPECT_EQ(list.DrawnTrackLit(), 1) << "the scroll bar is lit while dragging";
    EXPECT_EQ(Position(), 20) << "a press on the thumb does not move it";
    simhost::MouseDrag(x, track.Low + track.DownButton);
    EXPECT_EQ(Position(), 0);
    simhost::MouseDrag(x, (track.Low + track.High) / 2);
    EXPECT_NEAR(Position(), 10, 1);
    simhost::MouseDrag(list.SlotX(), track.High);  // outside the scroll bar: not followed
    EXPECT_NEAR(Position(), 10, 1);
    simhost::MouseDrag(x, track.High - track.UpButton);
    EXPECT_EQ(Position(), 20);
    simhost::MouseUp(x, track.High - track.UpButton);
    EXPECT_EQ(list.Property(ListBoxThumbDrag), 0);
    EXPECT_EQ(list.DrawnTrackLit(), 0);
    simhost::MouseDrag(x, track.Low);
    EXPECT_EQ(Position(), 20) << "after the release a drag moves nothing";
    EXPECT_EQ(Selected(), 0);
}

TEST_F(ListBoxTest, SetItemsReplacesTheListBySemicolonSeparatedTextsAndKeepsTheSelection) {
    OpenWith(20);
    const ListBoxProbe list = List();
    list.SetProperty(ListBoxCurrentItem, 1);
    PageDown();
    XPSetWidgetDescriptor(list.Widget(), "alpha.frd;beta.frd");
    list.SetProperty(ListBoxSetItems, 1);
    EXPECT_EQ(list.Property(ListBoxSetItems), 0) << "a command resets itself";
    EXPECT_EQ(list.Property(ListBoxCurrentItem), 1);
    EXPECT_EQ(list.Property(ListBoxScrollMax), 2);
    EXPECT_EQ(list.Property(ListBoxScrollPosition), 2);
    EXPECT_EQ(list.DrawnRows(), (Texts{"alpha.frd", "beta.frd"}));
    EXPECT_EQ(list.HighlightedSlots(), std::vector<int>{1});
    XPSetWidgetDescriptor(list.Widget(), ";gamma.frd;;delta.frd;");
    list.SetProperty(ListBoxSetItems, 7);
    EXPECT_EQ(list.DrawnRows(), (Texts{"", "gamma.frd", "", "delta.frd"}));
}

TEST_F(ListBoxTest, EditCommandsActOnceAndOnlyOnItemsThatExist) {
    OpenWith(3);
    const ListBoxProbe list = List();
    const Texts three = Names(0, 3);
    // Insert before the selection, which keeps its index; the view stays.
    list.SetProperty(ListBoxCurrentItem, 1);
    XPSetWidgetDescriptor(list.Widget(), "inserted");
    list.SetProperty(ListBoxInsertItem, 1);
    EXPECT_EQ(list.Property(ListBoxInsertItem), 0);
    EXPECT_EQ(list.DrawnRows(), (Texts{three[0], "inserted", three[1], three[2]}));
    EXPECT_EQ(list.Property(ListBoxScrollMax), 3) << "an insert leaves the scroll state";
    EXPECT_EQ(list.Property(ListBoxScrollPosition), 3);
    // Insert and delete with a selection outside the list do nothing.
    for (intptr_t index : {intptr_t{-1}, intptr_t{5}, intptr_t{100000}}) {
        list.SetProperty(ListBoxCurrentItem, index);
        list.SetProperty(ListBoxInsertItem, 1);
        list.SetProperty(ListBoxDeleteItem, 1);
        EXPECT_EQ(list.DrawnRows(), (Texts{three[0], "inserted", three[1], three[2]})) << index;
    }
    // Delete the selected item.
    list.SetProperty(ListBoxCurrentItem, 1);
    list.SetProperty(ListBoxDeleteItem, 1);
    EXPECT_EQ(list.Property(ListBoxDeleteItem), 0);
    EXPECT_EQ(list.DrawnRows(), three);
    // Append: once, and the view returns to the first item.
    XPSetWidgetDescriptor(list.Widget(), "appended");
    list.SetProperty(ListBoxAddItem, 1);
    EXPECT_EQ(list.Property(ListBoxAddItem), 0);
    EXPECT_EQ(list.DrawnRows(), (Texts{three[0], three[1], three[2], "appended"}));
    EXPECT_EQ(list.Property(ListBoxScrollMax), 4);
    EXPECT_EQ(list.Property(ListBoxScrollPosition), 4);
    // Clear.
    list.SetProperty(ListBoxCurrentItem, 2);
    list.SetProperty(ListBoxClear, 1);
    EXPECT_EQ(list.Property(ListBoxClear), 0);
    EXPECT_EQ(list.Property(ListBoxCurrentItem), 0);
    EXPECT_EQ(list.Property(ListBoxScrollMax), 0);
    EXPECT_EQ(list.Property(ListBoxScrollPosition), 0);
    EXPECT_EQ(list.DrawnRows(), Texts{});
}

TEST_F(ListBoxTest, ADescriptorLongerThanTheTextBufferIsCutToItsFirst4095Bytes) {
    OpenWith(0);
    const ListBoxProbe list = List();
    std::string huge(5000, 'x');
    for (std::size_t i = 0; i < huge.size(); ++i) huge[i] = static_cast<char>('a' + i % 26);
    XPSetWidgetDescriptor(list.Widget(), huge.c_str());
    list.SetProperty(ListBoxAddItem, 1);
    int charWidth = 0;
    XPLMGetFontDimensions(xplmFont_Basic, &charWidth, nullptr, nullptr);
    ASSERT_GT(charWidth, 0);
    const ScreenRect area = list.Area();
    const std::size_t fits = static_cast<std::size_t>((area.Right - area.Left - 20) / charWidth);
    EXPECT_EQ(list.DrawnRows(), Texts{huge.substr(0, fits)}) << "a row shows what fits its width";
    Reports.clear();
    list.ClickSlot(0);
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_EQ(Reports[0].Descriptor, huge.substr(0, 4095));
    EXPECT_EQ(Name(), huge.substr(0, 255)) << "the dialog takes at most 255 characters";
}

TEST_F(ListBoxTest, LongRowTextsAreCutToTheCharactersThatFitTheRow) {
    const std::string longName = std::string(70, 'n') + ".frd";
    WriteDataFiles({longName, "short.frd"});
    ASSERT_NE(OpenLoad(), nullptr);
    int charWidth = 0;
    XPLMGetFontDimensions(xplmFont_Basic, &charWidth, nullptr, nullptr);
    ASSERT_GT(charWidth, 0);
    const ScreenRect area = List().Area();
    const std::size_t fits = static_cast<std::size_t>((area.Right - area.Left - 20) / charWidth);
    ASSERT_LT(fits, longName.size());
    EXPECT_EQ(List().DrawnRows(), (Texts{longName.substr(0, fits), "short.frd"}));
}

// A press low on the thumb: the thumb keeps that grip while dragged, so a
// drag that does not move the pointer does not move the list.
TEST_F(ListBoxTest, TheThumbKeepsTheOffsetOfThePressWhileDragged) {
    OpenWith(100);
    const ListBoxProbe list = List();
    const ListBoxTrack track = list.Track();
    const int x = list.ScrollBarX();
    const int grip = track.Low + track.DownButton + track.DownPage + 1;  // the thumb's lower edge
    ASSERT_GE(track.InThumb() - grip, 4) << "the thumb is long enough to hold it off its centre";
    simhost::MouseDown(x, grip);
    ASSERT_EQ(list.Property(ListBoxThumbDrag), 1);
    simhost::MouseDrag(x, grip);
    EXPECT_EQ(Position(), 100);
    // With the thumb's centre at the lower end button the list is at its start.
    simhost::MouseDrag(x, track.Low + track.DownButton + track.Thumb / 2 - (track.InThumb() - grip));
    EXPECT_EQ(Position(), 0);
    simhost::MouseUp(x, grip);
}

// A new list box starts with no grip: a drag begun by another user of the
// widget puts the thumb's centre under the pointer.
TEST_F(ListBoxTest, ANewListBoxForgetsTheGripOfTheLastDrag) {
    OpenWith(100);
    const ListBoxTrack first = List().Track();
    const int x = List().ScrollBarX();
    simhost::MouseDown(x, first.Low + first.DownButton + first.DownPage + 1);
    simhost::MouseUp(x, first.Low + first.DownButton + first.DownPage + 1);
    PressCancel();
    RunFlightLoop();
    ASSERT_NE(OpenLoad(), nullptr);
    const ListBoxProbe list = List();
    simhost::MouseDown(x, list.Track().InDownButton());  // one item down: the drag goes to this list box
    const ListBoxTrack track = list.Track();
    list.SetProperty(ListBoxThumbDrag, 1);
    simhost::MouseDrag(x, track.Low + track.DownButton + track.Thumb / 2);
    EXPECT_EQ(Position(), 0);
    simhost::MouseUp(x, track.Low + track.DownButton + track.Thumb / 2);
}

// The selection's highlight is the interface's highlight colour at a quarter
// alpha, blended; row texts are drawn in the list text colour.
TEST_F(ListBoxTest, HighlightAndTextsAreDrawnInTheInterfaceColours) {
    const struct {
        const char *Name;
        std::vector<float> Rgb;
    } colours[] = {{"sim/graphics/colors/menu_hilite_rgb", {0.9f, 0.1f, 0.7f}},
                   {"sim/graphics/colors/list_text_rgb", {0.2f, 0.3f, 0.4f}}};
    for (const auto &colour : colours) {
        if (!simhost::HasDataref(colour.Name)) simhost::AddDataref(colour.Name, simhost::DatarefType::FloatArray, 3);
        simhost::SetDatarefFloats(colour.Name, colour.Rgb);
    }
    OpenWith(3);
    const std::vector<simhost::DrawOp> ops = simhost::DrawScreen();
    const ScreenRect area = List().Area();
    int highlights = 0, rows = 0;
    for (std::size_t i = 0; i < ops.size(); ++i) {
        if (ops[i].Kind == "quad" && !ops[i].Ints.empty() && ops[i].Ints[0] == area.Left) {
            ++highlights;
            ASSERT_GE(i, 2u);
            EXPECT_EQ(ops[i - 1].Kind, "color");
            EXPECT_EQ(ops[i - 1].Floats, (std::vector<float>{0.9f, 0.1f, 0.7f, 0.25f}));
            EXPECT_EQ(ops[i - 2].Kind, "graphics_state");
            EXPECT_EQ(ops[i - 2].Ints, (std::vector<int>{0, 0, 0, 0, 1, 0, 0})) << "blended, nothing else";
        }
        if (ops[i].Kind == "string" && !ops[i].Ints.empty() && ops[i].Ints[0] == area.Left) {
            ++rows;
            EXPECT_EQ(ops[i].Floats, (std::vector<float>{0.2f, 0.3f, 0.4f})) << ops[i].Text;
        }
    }
    EXPECT_EQ(highlights, 1);
    EXPECT_EQ(rows, 3);
}

}  // namespace
}  // namespace tarnwick::test
