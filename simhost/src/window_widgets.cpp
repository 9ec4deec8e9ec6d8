// The standard classes that mostly draw: main window (with its close box),
// sub window, caption, general graphics and progress indicator.
#include <XPStandardWidgets.h>
#include <XPUIGraphics.h>

#include "host.h"
#include "standard_widgets.h"

namespace simhost {
namespace {

// The order is left, bottom, right, top, unlike the left, top, right, bottom order of Widget's
// fields. Callers append their own values after these four.
std::vector<int> Rect(const Widget &widget) { return {widget.left, widget.bottom, widget.right, widget.top}; }

// A window on which the property was never set reads as 0 and so has no close box.
bool HasCloseBox(XPWidgetID window) {
    return TheHost().widgets.Property(window, xpProperty_MainWindowHasCloseBoxes) != 0;
}

void DrawMainWindow(XPWidgetID id, const Widget &window) {
    std::vector<int> ints = Rect(window);
    ints.push_back(xpWindow_MainWindow);
    AddDrawOp("window", ints, {}, window.descriptor);
    // The box is a square in the top right corner. Its lower edge is top minus the size because y
    // grows upwards.
    if (HasCloseBox(id))
        AddDrawOp("close_box", {window.right - kCloseBoxSize, window.top - kCloseBoxSize, window.right, window.top});
}

// An unset or unknown type falls through to the plain sub window style.
int SubWindowStyle(XPWidgetID id) {
    switch (TheHost().widgets.Property(id, xpProperty_SubWindowType)) {
    case xpSubWindowStyle_Screen: return xpWindow_Screen;
    case xpSubWindowStyle_ListView: return xpWindow_ListView;
    default: return xpWindow_SubWindow;
    }
}

}  // namespace

// A close takes two messages: the press stores in the widget's state whether it began in the box,
// and the release checks the position again. Pressing in the box and letting go elsewhere closes
// nothing.
int MainWindowFunction(XPWidgetMessage message, XPWidgetID id, intptr_t param1, intptr_t /*param2*/) {
    Widget *window = TheHost().widgets.Find(id);
    if (window == nullptr) return 0;
    switch (message) {
    case xpMsg_Draw: DrawMainWindow(id, *window); return 1;
    case xpMsg_MouseDown: {
        const XPMouseState_t *mouse = MouseAt(param1);
        SelectIfNeeded(message, id, 0);
        // Looked up again in case the widget is gone after the selection; the old pointer would
        // then be stale.
        window = TheHost().widgets.Find(id);
        if (window != nullptr && mouse != nullptr)
            window->state.pressInCloseBox = HasCloseBox(id) && InCloseBox(*window, mouse->x, mouse->y);
        return 1;
    }
    // Claimed without doing anything, so a drag sent up the chain doesn't go on to a parent.
    case xpMsg_MouseDrag: return 1;
    case xpMsg_MouseUp: {
        const XPMouseState_t *mouse = MouseAt(param1);
        const bool pressed = window->state.pressInCloseBox;
        // Cleared before the message is sent, because the owner may destroy the window in
        // response. A release without a new press then can't count as a close.
        window->state.pressInCloseBox = false;
        // The window does not hide itself: its owner decides.
        if (pressed && mouse != nullptr && HasCloseBox(id) && InCloseBox(*window, mouse->x, mouse->y))
            TheHost().widgets.Send(id, xpMessage_CloseButtonPushed, xpMode_UpChain, reinterpret_cast<intptr_t>(id), 0);
        return 1;
    }
    default: return 0;
    }
}

// Handles drawing alone; other messages return 0 and remain open to ancestors in an up-chain
// dispatch.
int SubWindowFunction(XPWidgetMessage message, XPWidgetID id, intptr_t /*param1*/, intptr_t /*param2*/) {
    Widget *panel = TheHost().widgets.Find(id);
    if (panel == nullptr || message != xpMsg_Draw) return 0;
    std::vector<int> ints = Rect(*panel);
    ints.push_back(SubWindowStyle(id));
    AddDrawOp("window", ints);
    return 1;
}

int CaptionFunction(XPWidgetMessage message, XPWidgetID id, intptr_t /*param1*/, intptr_t /*param2*/) {
    Widget *caption = TheHost().widgets.Find(id);
    if (caption == nullptr || message != xpMsg_Draw) return 0;
    std::vector<int> ints = Rect(*caption);
    // The property's value is passed on as it is, and an unset one reads as 0.
    ints.push_back(static_cast<int>(TheHost().widgets.Property(id, xpProperty_CaptionLit)));
    AddDrawOp("caption", ints, {}, caption->descriptor);
    return 1;
}

int GeneralGraphicsFunction(XPWidgetMessage message, XPWidgetID id, intptr_t /*param1*/, intptr_t /*param2*/) {
    Widget *graphic = TheHost().widgets.Find(id);
    if (graphic == nullptr || message != xpMsg_Draw) return 0;
    std::vector<int> ints = Rect(*graphic);
    ints.push_back(static_cast<int>(TheHost().widgets.Property(id, xpProperty_GeneralGraphicsType)));
    AddDrawOp("graphic", ints);
    return 1;
}

// Minimum, maximum and position follow the rectangle in that order. They are passed on unscaled
// and unclamped, with 0 for those not set.
int ProgressFunction(XPWidgetMessage message, XPWidgetID id, intptr_t /*param1*/, intptr_t /*param2*/) {
    WidgetTree &widgets = TheHost().widgets;
    Widget *bar = widgets.Find(id);
    if (bar == nullptr || message != xpMsg_Draw) return 0;
    std::vector<int> ints = Rect(*bar);
    ints.push_back(static_cast<int>(widgets.Property(id, xpProperty_ProgressMin)));
    ints.push_back(static_cast<int>(widgets.Property(id, xpProperty_ProgressMax)));
    ints.push_back(static_cast<int>(widgets.Property(id, xpProperty_ProgressPosition)));
    ints.push_back(xpTrack_Progress);
    ints.push_back(0);
    AddDrawOp("track", ints);
    return 1;
}

}  // namespace simhost
