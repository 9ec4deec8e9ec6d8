#include "widgets/list_box.h"

#include <cstdint>
#include <cstring>
#include <new>

#include <GL/gl.h>
#include <XPLMGraphics.h>
#include <XPUIGraphics.h>
#include <XPWidgetUtils.h>
#include <XPWidgets.h>

#include "base/conversions.h"
#include "base/host_boundary.h"
#include "widgets/interface_colors.h"
#include "widgets/list_box_data.h"
#include "widgets/widget_text.h"

namespace tarnwick {

namespace {

// The list box's own drag grip: the distance from the pointer to the thumb's
// centre along the track, taken when a thumb drag starts. Each list box keeps
// its own, in a property beside the others.
constexpr int ListBoxDragGrip = 1913;

constexpr int ListBoxScrollBarWidth = 20;
constexpr int DescriptorBufferSize = 4096;
constexpr int RowTextBufferSize = 512;
constexpr float HighlightAlpha = 0.25f;
constexpr int HighlightColor = 2;
constexpr int ListTextColor = 10;
constexpr int RowTextRaise = 10;

// Geometry and properties as read on entry to one message. Coordinates are
// widened so that sums of screen values and user-set properties never wrap.
struct ListBoxView {
    std::int64_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    std::int64_t ScrollPosition = 0, ScrollMin = 0, ScrollMax = 0, PageSize = 0;
    std::int64_t CurrentItem = 0, VisibleRows = 0, ThumbDrag = 0, DragGrip = 0;
    ListBoxData *Store = nullptr;

    std::int64_t ScrollLeft() const { return Right - ListBoxScrollBarWidth; }
    std::int64_t ListWidth() const { return Right - Left - ListBoxScrollBarWidth; }
    int ItemCount() const { return Store != nullptr ? Store->ItemCount() : 0; }
    // The scroll bar's maximum stands for the top of the list
    // (ListBoxTest.PageAreasMoveSixteenItemsAndStopAtTheEnds pins it).
    std::int64_t FirstVisibleItem() const { return ScrollMax - ScrollPosition; }
    bool InListArea(std::int64_t x, std::int64_t y) const {
        return Left <= x && x <= ScrollLeft() && Bottom <= y && y <= Top;
    }
    bool InScrollBar(std::int64_t x, std::int64_t y) const {
        return ScrollLeft() <= x && x <= Right && Bottom <= y && y <= Top;
    }
};

// The five parts of the scroll track along its axis, from the minimum end.
struct TrackParts {
    std::int64_t Axis = 0, Low = 0, High = 0;
    std::int64_t DownButton = 0, DownPage = 0, Thumb = 0, UpPage = 0, UpButton = 0;
};


std::int64_t ReadProperty(XPWidgetID widget, int property) {
    return static_cast<std::int32_t>(XPGetWidgetProperty(widget, property, nullptr));
}

void SetProperty(XPWidgetID widget, int property, std::int64_t value) {
    XPSetWidgetProperty(widget, property, SaturateToInt(value));
}

ListBoxData *StoreOf(XPWidgetID widget) {
    return reinterpret_cast<ListBoxData *>(XPGetWidgetProperty(widget, ListBoxItemStore, nullptr));
}

ListBoxView ReadView(XPWidgetID widget) {
    int left = 0, top = 0, right = 0, bottom = 0;
    XPGetWidgetGeometry(widget, &left, &top, &right, &bottom);
    ListBoxView view;
    view.Left = left;
    view.Top = top;
    view.Right = right;
    view.Bottom = bottom;
    view.ScrollPosition = ReadProperty(widget, ListBoxScrollPosition);
    view.ScrollMin = ReadProperty(widget, ListBoxScrollMin);
    view.ScrollMax = ReadProperty(widget, ListBoxScrollMax);
    view.PageSize = ReadProperty(widget, ListBoxPageSize);
    view.CurrentItem = ReadProperty(widget, ListBoxCurrentItem);
    view.VisibleRows = ReadProperty(widget, ListBoxVisibleRows);
    view.ThumbDrag = ReadProperty(widget, ListBoxThumbDrag);
    view.DragGrip = ReadProperty(widget, ListBoxDragGrip);
    view.Store = StoreOf(widget);
    return view;
}

void ShowFromFirstItem(XPWidgetID widget, const ListBoxData &store) {
    SetProperty(widget, ListBoxScrollPosition, store.ItemCount());
    SetProperty(widget, ListBoxScrollMax, store.ItemCount());
}

void FreeStore(XPWidgetID widget) {
    ListBoxData *store = StoreOf(widget);
    if (store == nullptr) return;
    SetProperty(widget, ListBoxItemStore, 0);
    delete store;
}

// --- Creation -------------------------------------------------------------

int CreateStore(XPWidgetID widget, const ListBoxView &view) {
    FreeStore(widget);  // a repeated create must not leak the first store
    ListBoxData *store = new (std::nothrow) ListBoxData;
    if (store == nullptr) return 1;
    char descriptor[DescriptorBufferSize];
    ReadWidgetText(widget, descriptor, sizeof descriptor);
    try {
        store->AddItems(descriptor, SaturateToInt(view.ListWidth()));
    } catch (const std::bad_alloc &) {
        store->Clear();
    }
    const std::int64_t rows = (view.Top - view.Bottom) / ListBoxRowHeight;
    XPSetWidgetProperty(widget, ListBoxItemStore, reinterpret_cast<intptr_t>(store));
    SetProperty(widget, ListBoxCurrentItem, 0);
    SetProperty(widget, ListBoxDragGrip, 0);
    SetProperty(widget, ListBoxScrollPosition, store->ItemCount());
    SetProperty(widget, ListBoxScrollMin, 0);
    SetProperty(widget, ListBoxScrollMax, store->ItemCount());
    SetProperty(widget, ListBoxPageSize, rows);
    SetProperty(widget, ListBoxVisibleRows, rows);
    SetProperty(widget, ListBoxThumbDrag, 0);
    return 1;
}

// --- Drawing --------------------------------------------------------------

void DrawFrame(const ListBoxView &view) {
    XPDrawWindow(SaturateToInt(view.Left), SaturateToInt(view.Bottom), SaturateToInt(view.ScrollLeft()),
                 SaturateToInt(view.Top), xpWindow_ListView);
    XPDrawTrack(SaturateToInt(view.ScrollLeft()), SaturateToInt(view.Bottom), SaturateToInt(view.Right),
                SaturateToInt(view.Top), SaturateToInt(view.ScrollMin), SaturateToInt(view.ScrollMax),
                SaturateToInt(view.ScrollPosition), xpTrack_ScrollBar, SaturateToInt(view.ThumbDrag));
    XPLMSetGraphicsState(0, 1, 0, 0, 1, 0, 0);
    XPLMBindTexture2d(XPLMGetTexture(xplm_Tex_GeneralInterface), 0);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    XPLMSetGraphicsState(0, 0, 0, 0, 0, 0, 0);
}

void DrawHighlight(const ListBoxView &view, std::int64_t rowTop) {
    SetInterfaceAlpha(HighlightAlpha);
    XPLMSetGraphicsState(0, 0, 0, 0, 1, 0, 0);
    SetInterfaceColor(HighlightColor, nullptr);
    SetInterfaceAlpha(1.0f);
    glBegin(GL_QUADS);
    glVertex2i(SaturateToInt(view.Left), SaturateToInt(rowTop));
    glVertex2i(SaturateToInt(view.ScrollLeft()), SaturateToInt(rowTop));
    glVertex2i(SaturateToInt(view.ScrollLeft()), SaturateToInt(rowTop - ListBoxRowHeight));
    glVertex2i(SaturateToInt(view.Left), SaturateToInt(rowTop - ListBoxRowHeight));
    glEnd();
}

// The row's text, cut after as many characters as the list area holds at
// the font's fixed character width.
void DrawRowText(const ListBoxView &view, const std::string &item, std::int64_t rowTop) {
    float textColor[3] = {0.0f, 0.0f, 0.0f};
    SetInterfaceColor(ListTextColor, textColor);
    char text[RowTextBufferSize];
    std::size_t length = item.size() < sizeof text - 1 ? item.size() : sizeof text - 1;
    std::memcpy(text, item.data(), length);
    text[length] = '\0';
    int charWidth = 0;
    XPLMGetFontDimensions(xplmFont_Basic, &charWidth, nullptr, nullptr);
    if (charWidth > 0) {
        // A cut position before the text's start lies outside it: the text stays whole.
        const std::int64_t fit = view.ListWidth() / charWidth;
        if (fit >= 0 && static_cast<std::uint64_t>(fit) < length) text[fit] = '\0';
    }
    XPLMDrawString(textColor, SaturateToInt(view.Left), SaturateToInt(rowTop - RowTextRaise), text, nullptr,
                   xplmFont_Basic);
}

int DrawListBox(const ListBoxView &view) {
    DrawFrame(view);
    std::int64_t item = view.FirstVisibleItem();
    const int count = view.ItemCount();
    for (std::int64_t slot = 0; slot < view.VisibleRows; ++slot) {
        // Past the last item (or before the first): this and every later slot stay empty.
        if (item < 0 || item >= count) break;
        const std::int64_t rowTop = view.Top - ListBoxRowHeight * slot;
        if (item == view.CurrentItem) DrawHighlight(view, rowTop);
        DrawRowText(view, view.Store->ItemAt(static_cast<std::int32_t>(item)), rowTop);
        ++item;
    }
    return 1;
}

// --- Mouse ----------------------------------------------------------------

const XPMouseState_t &MouseOf(intptr_t param1) { return *reinterpret_cast<const XPMouseState_t *>(param1); }

TrackParts MeasureTrack(XPWidgetID widget, const ListBoxView &view, std::int64_t x, std::int64_t y,
                        std::int64_t *minOut, std::int64_t *maxOut) {
    int vertical = 0, downButton = 0, downPage = 0, thumb = 0, upPage = 0, upButton = 0;
    XPGetTrackMetrics(SaturateToInt(view.ScrollLeft()), SaturateToInt(view.Bottom), SaturateToInt(view.Right),
                      SaturateToInt(view.Top), SaturateToInt(view.ScrollMin), SaturateToInt(view.ScrollMax),
                      SaturateToInt(view.ScrollPosition), xpTrack_ScrollBar, &vertical, &downButton, &downPage, &thumb,
                      &upPage, &upButton);
    *minOut = ReadProperty(widget, ListBoxScrollMin);
    *maxOut = ReadProperty(widget, ListBoxScrollMax);
    TrackParts parts;
    if (vertical) {
        parts.Axis = y;
        parts.Low = view.Bottom;
        parts.High = view.Top;
    } else {
        parts.Axis = x;
        parts.Low = view.ScrollLeft();
        parts.High = view.Right;
    }
    parts.DownButton = downButton;
    parts.DownPage = downPage;
    parts.Thumb = thumb;
    parts.UpPage = upPage;
    parts.UpButton = upButton;
    return parts;
}

void SelectItemAt(XPWidgetID widget, const ListBoxView &view, std::int64_t x, std::int64_t y) {
    if (!view.InListArea(x, y) || view.ItemCount() == 0) return;
    const int hit =
        view.Store->HitTest(SaturateToInt(x - view.Left), static_cast<std::uint32_t>(SaturateToInt(view.Top - y)));
    if (hit == -1) return;
    const std::int64_t item = hit + view.FirstVisibleItem();
    if (item >= 0 && item < view.ItemCount()) SetProperty(widget, ListBoxCurrentItem, item);
}

std::int64_t Smaller(std::int64_t a, std::int64_t b) { return a < b ? a : b; }
std::int64_t Larger(std::int64_t a, std::int64_t b) { return a > b ? a : b; }

// A press on the scroll bar: the first of its parts that holds the pointer
// acts; a point on a shared edge belongs to the part tested first.
void PressScrollBar(XPWidgetID widget, const ListBoxView &view, std::int64_t x, std::int64_t y) {
    std::int64_t min = 0, max = 0;
    const TrackParts t = MeasureTrack(widget, view, x, y, &min, &max);
    const std::int64_t a = t.Axis;
    const bool inDownButton = t.Low <= a && a <= t.Low + t.DownButton;
    const bool inDownPage = t.Low + t.DownButton <= a && a <= t.High - t.UpButton - t.UpPage - t.Thumb;
    const bool inThumb = t.Low + t.DownButton + t.DownPage <= a && a <= t.High - t.UpButton - t.UpPage;
    const bool inUpPage = t.Low + t.DownButton + t.DownPage + t.Thumb <= a && a <= t.High - t.UpButton;
    const bool inUpButton = t.High - t.UpButton <= a && a <= t.High;
    const std::int64_t position = view.ScrollPosition;
    if (inUpPage) {
        SetProperty(widget, ListBoxScrollPosition, Smaller(position + view.PageSize, max));
    } else if (inDownPage) {
        SetProperty(widget, ListBoxScrollPosition, Larger(position - view.PageSize, min));
    } else if (inUpButton) {
        SetProperty(widget, ListBoxScrollPosition, Smaller(position + 1, max));
    } else if (inDownButton) {
        SetProperty(widget, ListBoxScrollPosition, Larger(position - 1, min));
    } else if (inThumb) {
        SetProperty(widget, ListBoxDragGrip, t.Low + t.DownButton + t.DownPage + t.Thumb / 2 - a);
        SetProperty(widget, ListBoxThumbDrag, 1);
    } else {
        SetProperty(widget, ListBoxThumbDrag, 0);
    }
}

int MouseDown(XPWidgetID widget, const ListBoxView &view, intptr_t param1) {
    if (param1 == 0) return 1;  // no mouse state to act on
    const XPMouseState_t &mouse = MouseOf(param1);
    SelectItemAt(widget, view, mouse.x, mouse.y);
    if (view.InScrollBar(mouse.x, mouse.y)) PressScrollBar(widget, view, mouse.x, mouse.y);
    return 1;
}

// The thumb's centre follows the pointer, keeping the offset taken at the
// press; its place between the end buttons maps linearly onto 0..maximum.
int MouseDrag(XPWidgetID widget, const ListBoxView &view, intptr_t param1) {
    if (param1 == 0) return 1;  // no mouse state to act on
    const XPMouseState_t &mouse = MouseOf(param1);
    if (!view.InScrollBar(mouse.x, mouse.y)) return 1;
    std::int64_t min = 0, max = 0;
    const TrackParts t = MeasureTrack(widget, view, mouse.x, mouse.y, &min, &max);
    if (view.ThumbDrag == 0) return 1;
    const std::int64_t half = t.Thumb / 2;
    const std::int64_t travel = SaturateToInt(t.Axis + view.DragGrip - half - t.DownButton - t.Low);
    const std::int64_t room = SaturateToInt((t.High - t.Low) - 2 * half - t.DownButton - t.UpButton);
    if (room == 0) return 1;  // no room for the thumb to move
    const float fraction =
        static_cast<float>(travel) / static_cast<float>(room) * static_cast<float>(SaturateToInt(max));
    std::int64_t value = static_cast<std::int64_t>(RoundHalfUp(fraction));
    if (value < min) value = min;
    if (value > max) value = max;
    SetProperty(widget, ListBoxScrollPosition, value);
    return 1;
}

// Reports the current selection to the containing widgets without a new hit
// test, so a release after a press on an empty slot reports the old selection
// (ListBoxTest.APressBelowTheLastItemKeepsTheSelectionAndTheReleaseStillReportsIt
// pins it). A selection that names no item (-1, or beyond a list that has
// shrunk) carries an empty text.
int MouseUp(XPWidgetID widget, const ListBoxView &view, intptr_t param1) {
    if (param1 == 0) return 1;  // no mouse state to act on
    const XPMouseState_t &mouse = MouseOf(param1);
    if (view.InScrollBar(mouse.x, mouse.y)) SetProperty(widget, ListBoxThumbDrag, 0);
    if (!view.InListArea(mouse.x, mouse.y) || view.ItemCount() == 0) return 1;
    const int selected = SaturateToInt(view.CurrentItem);
    XPSetWidgetDescriptor(widget, view.Store->ItemAt(selected).c_str());
    XPSendMessageToWidget(widget, ListBoxItemSelected, xpMode_UpChain, reinterpret_cast<intptr_t>(widget), selected);
    return 1;
}

// --- Commands -------------------------------------------------------------

void RunAddItem(XPWidgetID widget, const ListBoxView &view, ListBoxData &store) {
    char descriptor[DescriptorBufferSize];
    ReadWidgetText(widget, descriptor, sizeof descriptor);
    store.AddItem(descriptor, SaturateToInt(view.ListWidth()));
    ShowFromFirstItem(widget, store);
}

void RunSetItems(XPWidgetID widget, const ListBoxView &view, ListBoxData &store) {
    char descriptor[DescriptorBufferSize];
    ReadWidgetText(widget, descriptor, sizeof descriptor);
    store.Clear();
    store.AddItems(descriptor, SaturateToInt(view.ListWidth()));
    ShowFromFirstItem(widget, store);
}

void RunClear(XPWidgetID widget, const ListBoxView &, ListBoxData &store) {
    SetProperty(widget, ListBoxCurrentItem, 0);
    store.Clear();
    ShowFromFirstItem(widget, store);
}

void RunInsertItem(XPWidgetID widget, const ListBoxView &view, ListBoxData &store) {
    char descriptor[DescriptorBufferSize];
    ReadWidgetText(widget, descriptor, sizeof descriptor);
    store.InsertItem(descriptor, SaturateToInt(view.ListWidth()), SaturateToInt(view.CurrentItem));
}

void RunDeleteItem(XPWidgetID, const ListBoxView &view, ListBoxData &store) {
    if (store.ItemCount() > 0 && view.CurrentItem >= 0 && view.CurrentItem < store.ItemCount())
        store.DeleteItem(SaturateToInt(view.CurrentItem));
}

struct ListBoxCommand {
    int Property;
    void (*Run)(XPWidgetID, const ListBoxView &, ListBoxData &);
};

const ListBoxCommand ListBoxCommands[] = {
    {ListBoxAddItem, RunAddItem},       {ListBoxSetItems, RunSetItems},     {ListBoxClear, RunClear},
    {ListBoxInsertItem, RunInsertItem}, {ListBoxDeleteItem, RunDeleteItem},
};

// Each pending command is reset before it acts: the reset and every later
// property set re-enter this handler, which must then find it done.
int RunPendingCommands(XPWidgetID widget, const ListBoxView &view) {
    for (const ListBoxCommand &command : ListBoxCommands) {
        if (XPGetWidgetProperty(widget, command.Property, nullptr) == 0) continue;
        SetProperty(widget, command.Property, 0);
        ListBoxData *store = StoreOf(widget);
        if (store == nullptr) continue;
        try {
            command.Run(widget, view, *store);
        } catch (const std::bad_alloc &) {
            // Out of memory: the command is dropped and the store keeps its items.
        }
    }
    return 1;
}

int HandleListBox(XPWidgetMessage message, XPWidgetID widget, intptr_t param1, intptr_t param2) {
    if (XPUSelectIfNeeded(message, widget, param1, param2, 1)) return 1;
    const ListBoxView view = ReadView(widget);
    switch (message) {
    case xpMsg_Create: return CreateStore(widget, view);
    case xpMsg_Destroy: FreeStore(widget); return 0;  // the host's own handling goes on
    case xpMsg_Draw: return DrawListBox(view);
    case xpMsg_MouseDown: return MouseDown(widget, view, param1);
    case xpMsg_MouseDrag: return MouseDrag(widget, view, param1);
    case xpMsg_MouseUp: return MouseUp(widget, view, param1);
    case xpMsg_DescriptorChanged: return 1;
    case xpMsg_PropertyChanged: return RunPendingCommands(widget, view);
    default: return 0;
    }
}

int ListBoxHandler(XPWidgetMessage message, XPWidgetID widget, intptr_t param1, intptr_t param2) {
    return GuardHostCall(0, [&] { return HandleListBox(message, widget, param1, param2); });
}

}  // namespace

XPWidgetID CreateListBox(int left, int top, int right, int bottom, bool visible, const char *descriptor,
                         XPWidgetID container) {
    return XPCreateCustomWidget(left, top, right, bottom, visible ? 1 : 0, descriptor, 0, container, ListBoxHandler);
}

}  // namespace tarnwick
