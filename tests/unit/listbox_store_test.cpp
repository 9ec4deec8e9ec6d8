// The list box's item store: splitting at ';', editing, and mapping a point
// of the list area to an item.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "widgets/list_box_data.h"

namespace {

using tarnwick::ListBoxData;
using Texts = std::vector<std::string>;

// The three members must always agree in length; every span starts at 0.
void ExpectItems(const ListBoxData &store, const Texts &texts, const std::vector<std::int32_t> &rights) {
    // A failed ASSERT leaves only this helper; the calling test carries on with its next step.
    ASSERT_EQ(store.Items.size(), store.ItemLeft.size());
    ASSERT_EQ(store.Items.size(), store.ItemRight.size());
    EXPECT_EQ(store.ItemCount(), static_cast<int>(store.Items.size()));
    EXPECT_EQ(store.Items, texts);
    EXPECT_EQ(store.ItemLeft, std::vector<std::int32_t>(texts.size(), 0));
    EXPECT_EQ(store.ItemRight, rights);
}

// For lists whose items share one width. With no texts the width is not used, so the checks for an
// empty list pass 0.
void ExpectItems(const ListBoxData &store, const Texts &texts, std::int32_t width) {
    ExpectItems(store, texts, std::vector<std::int32_t>(texts.size(), width));
}

struct SplitCase {
    const char *Text;
    Texts Pieces;
};

// Text after the last semicolon makes one more piece only when it is not empty. Thus ";a.frd"
// gives an empty piece and then "a.frd", while ";;" ends two empty pieces and leaves nothing over.
// Blanks around a piece are kept.
TEST(ListBoxStoreSplitting, EverySemicolonEndsOnePieceAndASingleTrailingOneAddsNothing) {
    const SplitCase cases[] = {
        {"", {}},
        {"flight.frd", {"flight.frd"}},
        {"a.frd;b.frd", {"a.frd", "b.frd"}},
        {"a.frd;;b.frd", {"a.frd", "", "b.frd"}},
        {"a.frd;;b.frd;", {"a.frd", "", "b.frd"}},
        {";a.frd", {"", "a.frd"}},
        {"a.frd;", {"a.frd"}},
        {"a.frd;;", {"a.frd", ""}},
        {";", {""}},
        {";;", {"", ""}},
        {" a ; b ", {" a ", " b "}},
    };
    for (const SplitCase &c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.Text + "\"");
        // AddItems appends, so each case needs a fresh store.
        ListBoxData store;
        store.AddItems(c.Text, 180);
        ExpectItems(store, c.Pieces, 180);
    }
}

TEST(ListBoxStoreSplitting, AppendsAfterExistingItemsWithItsOwnWidth) {
    ListBoxData store;
    store.AddItem("first", 50);
    store.AddItems("x;y", 70);
    ExpectItems(store, {"first", "x", "y"}, {50, 70, 70});
}

TEST(ListBoxStoreEditing, AddItemKeepsEmptyTextsAndEachItemsOwnWidth) {
    ListBoxData store;
    store.AddItem("", 10);
    store.AddItem("a;b", 20);  // no splitting here
    // A null text is stored as an empty one and keeps its width, so the item still takes up a row.
    store.AddItem(nullptr, 30);
    ExpectItems(store, {"", "a;b", ""}, {10, 20, 30});
}

TEST(ListBoxStoreEditing, InsertPlacesTheItemAtItsIndexAndShiftsLaterItemsWithTheirSpans) {
    ListBoxData store;
    store.AddItems("b;c", 40);
    store.InsertItem("a", 90, 0);
    ExpectItems(store, {"a", "b", "c"}, {90, 40, 40});
    // An index equal to the count is valid and appends.
    store.InsertItem("end", 15, store.ItemCount());
    ExpectItems(store, {"a", "b", "c", "end"}, {90, 40, 40, 15});
    // Index 2 is where "c" stood; "c" moves to 3 and "end" to 4, and their widths 40 and 15 move
    // with them.
    store.InsertItem("mid", 25, 2);
    ExpectItems(store, {"a", "b", "mid", "c", "end"}, {90, 40, 25, 40, 15});
}

TEST(ListBoxStoreEditing, InsertOutsideZeroToCountDoesNothing) {
    ListBoxData store;
    store.AddItems("a;b", 40);
    // Two items allow the indices 0 to 2, so 3 is the first one refused above the range.
    for (std::int32_t index : {-1, 3, 1000, INT32_MIN, INT32_MAX}) {
        store.InsertItem("x", 40, index);
        ExpectItems(store, {"a", "b"}, 40);
    }
}

TEST(ListBoxStoreEditing, DeleteRemovesTheItemAndItsSpanAndIgnoresIndicesOutsideTheList) {
    ListBoxData store;
    store.AddItem("a", 10);
    store.AddItem("b", 20);
    store.AddItem("c", 30);
    store.DeleteItem(1);
    ExpectItems(store, {"a", "c"}, {10, 30});
    // Two items remain, so 2 is already outside: unlike inserting, deleting does not accept an
    // index equal to the count.
    for (std::int32_t index : {-1, 2, INT32_MIN, INT32_MAX}) store.DeleteItem(index);
    ExpectItems(store, {"a", "c"}, {10, 30});
    // The first call removes "a" and moves "c" down to index 0, where the second call removes it.
    store.DeleteItem(0);
    store.DeleteItem(0);
    ExpectItems(store, {}, 0);
    store.DeleteItem(0);
    ExpectItems(store, {}, 0);
}

TEST(ListBoxStoreEditing, ClearEmptiesEveryMemberAndTheStoreCanBeRefilled) {
    ListBoxData store;
    store.Clear();
    ExpectItems(store, {}, 0);
    store.AddItems("a;b;c", 40);
    store.Clear();
    ExpectItems(store, {}, 0);
    store.AddItem("d", 5);
    ExpectItems(store, {"d"}, 5);
}

TEST(ListBoxStoreEditing, ItemAtGivesTheTextAndAnEmptyTextOutsideTheList) {
    ListBoxData store;
    EXPECT_EQ(store.ItemAt(0), "");
    store.AddItems("a;b", 40);
    EXPECT_EQ(store.ItemAt(0), "a");
    EXPECT_EQ(store.ItemAt(1), "b");
    for (std::int32_t index : {-1, 2, INT32_MIN, INT32_MAX}) EXPECT_EQ(store.ItemAt(index), "") << index;
}

// X is signed and Y unsigned, both measured from the list's top-left corner with Y growing
// downward. Expected is an item index, or -1 for a miss.
struct HitCase {
    std::int32_t X;
    std::uint32_t Y;
    int Expected;
};

// The row is Y / 12 rounded down: 23 gives row 1, 35 gives row 2, and 36 gives row 3, which three
// items do not have. X must then be at least 0 and less than the width of that row's own item.
TEST(ListBoxStoreHitTest, RowsOfTwelvePixelsInsideEachItemsSpan) {
    ListBoxData store;
    store.AddItem("a", 100);
    store.AddItem("b", 100);
    store.AddItem("c", 50);  // a narrower span
    const HitCase cases[] = {
        {0, 0, 0},     // top-left corner
        {99, 11, 0},   // last pixel of item 0
        {100, 0, -1},  // the span's right edge is outside it
        {-1, 0, -1},   // left of the span
        {0, 12, 1},    // first pixel of item 1
        {50, 23, 1},
        {0, 24, 2},
        {49, 35, 2},
        {50, 30, -1},           // beyond item 2's narrower span, although item 1's is wider
        {0, 36, -1},            // below the last item
        {10, 0xFFFFFFFFu, -1},  // a point above the list, taken as unsigned
        {INT32_MIN, 0, -1},
        {INT32_MAX, 0, -1},
    };
    for (const HitCase &c : cases) EXPECT_EQ(store.HitTest(c.X, c.Y), c.Expected) << "x " << c.X << " y " << c.Y;
}

// A span runs from 0 up to but not including its width, so a width of 0 holds no point. With width
// -5, the x of -1 lies above the right edge but left of 0, and must miss as well.
TEST(ListBoxStoreHitTest, EmptyStoreAndEmptySpansHitNothing) {
    ListBoxData store;
    EXPECT_EQ(store.HitTest(0, 0), -1);
    store.AddItem("zero width", 0);
    store.AddItem("negative width", -5);
    EXPECT_EQ(store.HitTest(0, 0), -1);
    EXPECT_EQ(store.HitTest(0, 12), -1);
    EXPECT_EQ(store.HitTest(-1, 12), -1);
}

TEST(ListBoxStoreHitTest, FarBelowALongListMissesWithoutWrapping) {
    ListBoxData store;
    for (int i = 0; i < 1000; ++i) store.AddItem("item", 100);
    // 12 * 999 + 11 is 11999, the last pixel of row 999; one pixel further is row 1000, equal to
    // the count and so a miss.
    EXPECT_EQ(store.HitTest(5, 12 * 999 + 11), 999);
    EXPECT_EQ(store.HitTest(5, 12 * 1000), -1);
    // This Y falls in row 357913940, which must be compared with the count without being cut to a
    // smaller number.
    EXPECT_EQ(store.HitTest(5, 0xFFFFFFF0u), -1);
}

}  // namespace
