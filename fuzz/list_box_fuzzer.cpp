// Fuzzes the list box: its item store with random edits checked against a
// plain model, and the widget in the simulated host with random mouse
// sequences, command properties, property values and descriptors. Any crash,
// leak, sanitizer report or broken invariant ends the run.
#include <fuzzer/FuzzedDataProvider.h>

#include <XPStandardWidgets.h>
#include <XPWidgets.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "simhost/driver.h"
#include "widgets/list_box.h"
#include "widgets/list_box_data.h"

namespace {

using tarnwick::ListBoxData;

// Aborting makes the fuzzer keep the input that broke the rule, and unlike assert the check stays
// in builds with NDEBUG.
void Require(bool condition, const char *what) {
    if (condition) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

// --- The store against a model ---------------------------------------------

struct ModelItem {
    std::string Text;
    // The width given when the item was added, kept as it is, so it can be zero or negative.
    std::int32_t Right;
};
using Model = std::vector<ModelItem>;

// The splitting rule told another way: characters gather into a piece that
// each ';' ends; a last piece counts only when it is not empty.
std::vector<std::string> SplitLikeTheStore(const std::string &text) {
    // "a;;b" gives "a", "" and "b"; "a;" gives only "a"; ";" gives one empty piece and an empty
    // text gives none.
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : text) {
        if (c == ';') {
            pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.empty()) pieces.push_back(piece);
    return pieces;
}

void RequireStoreMatches(const ListBoxData &store, const Model &model) {
    // The lengths are compared before the loop, which indexes all three of the store's vectors by
    // the model's size.
    Require(store.Items.size() == model.size(), "item count");
    Require(store.ItemLeft.size() == model.size() && store.ItemRight.size() == model.size(), "member lengths");
    Require(store.ItemCount() == static_cast<int>(model.size()), "ItemCount");
    for (std::size_t i = 0; i < model.size(); ++i) {
        Require(store.Items[i] == model[i].Text, "item text");
        Require(store.ItemLeft[i] == 0, "item left");
        Require(store.ItemRight[i] == model[i].Right, "item right");
    }
}

// Row i covers y from 12 * i to 12 * i + 11, so y = 25 can hit only item 2, and x must lie from 0
// to Right - 1. An item whose width is zero or negative is never hit. y stays unsigned, so a huge
// value divides to a row past the last item and gives -1.
int ModelHitTest(const Model &model, std::int32_t x, std::uint32_t y) {
    for (std::size_t i = 0; i < model.size(); ++i) {
        if (x < 0 || x >= model[i].Right) continue;
        if (y / 12 == i) return static_cast<int>(i);
    }
    return -1;
}

// Half the draws are any 32-bit number, the rest crowd the edges: with 3 items they run from -2 to
// 5, which takes in 3, the last valid place to insert, and the values just outside.
std::int32_t Index(FuzzedDataProvider &in, std::size_t count) {
    if (in.ConsumeBool()) return in.ConsumeIntegral<std::int32_t>();
    return in.ConsumeIntegralInRange<std::int32_t>(-2, static_cast<std::int32_t>(count) + 2);
}

// Each step applies one operation to both the store and the model, then compares them in full, so
// a difference is caught at the step that made it.
void FuzzStore(FuzzedDataProvider &in) {
    ListBoxData store;
    Model model;
    const int steps = in.ConsumeIntegralInRange(0, 48);
    // A drained provider returns only the low end of each range, so further steps would just
    // repeat case 0.
    for (int step = 0; step < steps && in.remaining_bytes() > 0; ++step) {
        const std::string text = in.ConsumeRandomLengthString(64);
        const char *cText = text.c_str();  // the store sees the text up to its first NUL
        const std::int32_t width = in.ConsumeIntegralInRange<std::int32_t>(-20, 400);
        switch (in.ConsumeIntegralInRange(0, 6)) {
        case 0:
            store.AddItem(cText, width);
            model.push_back({cText, width});
            break;
        case 1:
            store.AddItems(cText, width);
            // The loop keeps the returned vector alive until it ends, so the pieces can be moved
            // out of it.
            for (std::string &piece : SplitLikeTheStore(cText)) model.push_back({std::move(piece), width});
            break;
        case 2: {
            const std::int32_t index = Index(in, model.size());
            store.InsertItem(cText, width, index);
            // An index equal to the size is valid here and appends; anything outside 0 to size
            // must leave the store unchanged.
            if (index >= 0 && static_cast<std::size_t>(index) <= model.size())
                model.insert(model.begin() + index, {cText, width});
            break;
        }
        case 3: {
            const std::int32_t index = Index(in, model.size());
            store.DeleteItem(index);
            // Unlike insertion, deletion needs an existing item, so an index equal to the size
            // changes nothing.
            if (index >= 0 && static_cast<std::size_t>(index) < model.size()) model.erase(model.begin() + index);
            break;
        }
        case 4:
            store.Clear();
            model.clear();
            break;
        case 5: {
            const std::int32_t index = Index(in, model.size());
            const bool inside = index >= 0 && static_cast<std::size_t>(index) < model.size();
            // An index outside the list must give an empty string, which WatchSelection also
            // relies on.
            Require(store.ItemAt(index) == (inside ? model[index].Text : std::string()), "ItemAt");
            break;
        }
        default: {
            // Widths end at 400, so this range passes both sides of the widest item.
            const std::int32_t x = in.ConsumeIntegralInRange<std::int32_t>(-5, 405);
            const std::uint32_t y = in.ConsumeBool() ? in.ConsumeIntegral<std::uint32_t>()
                                                     : in.ConsumeIntegralInRange<std::uint32_t>(0, 12 * 40);
            Require(store.HitTest(x, y) == ModelHitTest(model, x, y), "HitTest");
            break;
        }
        }
        RequireStoreMatches(store, model);
    }
}

// --- The widget in the simulated host --------------------------------------

XPWidgetID WatchedListBox = nullptr;
int SelectionReports = 0;

// The list box's window: every selection report must name the list box and
// come with the descriptor set to the selected item, or empty for none.
int WatchSelection(XPWidgetMessage message, XPWidgetID, intptr_t param1, intptr_t param2) {
    if (message != tarnwick::ListBoxItemSelected) return 0;
    Require(reinterpret_cast<XPWidgetID>(param1) == WatchedListBox, "report names the list box");
    // The property holds the store's address as an integer, which is why ConsumeUserProperty never
    // lets random values reach it.
    const auto *store =
        reinterpret_cast<const ListBoxData *>(XPGetWidgetProperty(WatchedListBox, tarnwick::ListBoxItemStore, nullptr));
    Require(store != nullptr && store->ItemCount() > 0, "reports come only from a list with items");
    // ItemAt gives an empty string for an index outside the list, so this one comparison covers
    // both a selected item and a report of none.
    Require(simhost::Descriptor(WatchedListBox) == store->ItemAt(static_cast<std::int32_t>(param2)),
            "descriptor holds the reported item");
    ++SelectionReports;
    return 1;
}

struct Box {
    int Left, Top, Right, Bottom;
};

// Mostly ordinary screen rectangles, sometimes degenerate ones.
Box ConsumeBox(FuzzedDataProvider &in) {
    Box box;
    box.Left = in.ConsumeIntegralInRange(0, 600);
    // Offsets from -10 to 0 make an empty or reversed box: Left 5 with -10 gives Right -5. Top is
    // built upwards from Bottom because y grows up the screen.
    box.Right = box.Left + in.ConsumeIntegralInRange(-10, 400);
    box.Bottom = in.ConsumeIntegralInRange(0, 500);
    box.Top = box.Bottom + in.ConsumeIntegralInRange(-10, 400);
    return box;
}

std::string ConsumeDescriptor(FuzzedDataProvider &in) {
    // One value in 16 takes this branch, and so does a drained input, since its range then gives 0
    // and the length 4000.
    if (in.ConsumeIntegralInRange(0, 15) == 0) {
        // Longer than every buffer the widget reads into.
        std::string text(in.ConsumeIntegralInRange<std::size_t>(4000, 6000), 'n');
        // The first character becomes ';', so the first piece is empty and later ones hold 36
        // characters. A text of 4000 has 109 separators and a last piece of 3, which makes 110
        // pieces by the splitting rule.
        for (std::size_t i = 0; i < text.size(); i += 37) text[i] = ';';
        return text;
    }
    return in.ConsumeRandomLengthString(80);
}

// Half the picks are small numbers near real item indexes; the others test the full 32-bit and
// 64-bit ranges.
intptr_t ConsumePropertyValue(FuzzedDataProvider &in) {
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: return in.ConsumeIntegral<std::int32_t>();
    case 1: return static_cast<intptr_t>(in.ConsumeIntegral<std::int64_t>());
    default: return in.ConsumeIntegralInRange(-3, 40);
    }
}

// Every property the widget reads, except the store itself, which only the
// widget may set.
int ConsumeUserProperty(FuzzedDataProvider &in) {
    // The range relies on the property ids being consecutive. The store's id falls to
    // ListBoxCurrentItem, which is therefore drawn more often than the rest.
    const int property = in.ConsumeIntegralInRange<int>(tarnwick::ListBoxCurrentItem, tarnwick::ListBoxPageSize);
    return property == tarnwick::ListBoxItemStore ? tarnwick::ListBoxCurrentItem : property;
}

void ConsumePoint(FuzzedDataProvider &in, const Box &box, int *x, int *y) {
    // The edges are sorted first because the box may be reversed and ConsumeIntegralInRange aborts
    // when its minimum exceeds its maximum. Left 100 and Right 95 give x from 65 to 130, so points
    // also land outside the box.
    const int low = box.Left < box.Right ? box.Left : box.Right;
    const int high = box.Left < box.Right ? box.Right : box.Left;
    const int bottom = box.Bottom < box.Top ? box.Bottom : box.Top;
    const int top = box.Bottom < box.Top ? box.Top : box.Bottom;
    *x = in.ConsumeIntegralInRange(low - 30, high + 30);
    *y = in.ConsumeIntegralInRange(bottom - 30, top + 30);
}

void FuzzWidget(FuzzedDataProvider &in) {
    XPWidgetID window = XPCreateWidget(0, 1000, 1200, 0, 1, "List box fuzz", 1, nullptr, xpWidgetClass_MainWindow);
    XPAddWidgetCallback(window, WatchSelection);
    // A second window over part of the first: clicks there raise one or the other.
    XPWidgetID other = XPCreateWidget(300, 300, 700, 100, 1, "In front", 1, nullptr, xpWidgetClass_MainWindow);
    Box box = ConsumeBox(in);
    WatchedListBox =
        tarnwick::CreateListBox(box.Left, box.Top, box.Right, box.Bottom, 1, ConsumeDescriptor(in).c_str(), window);
    const int steps = in.ConsumeIntegralInRange(0, 120);
    for (int step = 0; step < steps && in.remaining_bytes() > 0; ++step) {
        int x = 0, y = 0;
        // Drawn on every step, even for the cases that do not use the mouse.
        ConsumePoint(in, box, &x, &y);
        switch (in.ConsumeIntegralInRange(0, 8)) {
        // Press, drag and release are separate steps, so a drag can come without a press and a
        // press can stay open while the list box is changed or destroyed.
        case 0: simhost::MouseDown(x, y); break;
        case 1: simhost::MouseDrag(x, y); break;
        case 2: simhost::MouseUp(x, y); break;
        case 3: {
            // A complete gesture, which random single steps would seldom put together.
            simhost::MouseDown(x, y);
            const int drags = in.ConsumeIntegralInRange(0, 4);
            for (int i = 0; i < drags; ++i) {
                ConsumePoint(in, box, &x, &y);
                simhost::MouseDrag(x, y);
            }
            simhost::MouseUp(x, y);
            break;
        }
        case 4: {
            XPSetWidgetDescriptor(WatchedListBox, ConsumeDescriptor(in).c_str());
            if (in.ConsumeBool())
                XPSetWidgetProperty(WatchedListBox, tarnwick::ListBoxCurrentItem, ConsumePropertyValue(in));
            // The command comes after the descriptor and the current item have changed, so it runs
            // against new text and perhaps an index outside the list.
            const int command = in.ConsumeIntegralInRange<int>(tarnwick::ListBoxAddItem, tarnwick::ListBoxDeleteItem);
            XPSetWidgetProperty(WatchedListBox, command, in.ConsumeBool() ? 1 : ConsumePropertyValue(in));
            break;
        }
        case 5: XPSetWidgetProperty(WatchedListBox, ConsumeUserProperty(in), ConsumePropertyValue(in)); break;
        case 6: simhost::DrawScreen(); break;
        case 7:
            XPDestroyWidget(WatchedListBox, 1);
            // The box must follow the new widget, because ConsumePoint aims at it in later steps.
            box = ConsumeBox(in);
            WatchedListBox = tarnwick::CreateListBox(box.Left, box.Top, box.Right, box.Bottom, 1,
                                                     ConsumeDescriptor(in).c_str(), window);
            break;
        default: simhost::Click(in.ConsumeBool() ? other : window); break;
        }
    }
    // Destroying the window destroys the list box, which must free its store
    // (the leak checker watches).
    XPDestroyWidget(window, 1);
    // This is a root window of its own, so destroying the first one does not take it along.
    XPDestroyWidget(other, 1);
    // The fuzzer calls the entry point many times in one process, so the id must not outlast its
    // widget.
    WatchedListBox = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    // The first value drawn gives the whole input to one target, so each run tests either the
    // store or the widget.
    if (in.ConsumeBool())
        FuzzStore(in);
    else
        FuzzWidget(in);
    return 0;
}
