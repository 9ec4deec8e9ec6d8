/*
 * Maps a standard widget class to the function that handles its messages, and gives those
 * functions shared helpers for the enabled test, mouse parameters, draw operations and raising a
 * window on a click. The helpers work on the host that TheHost returns. The C entry point
 * XPUSelectIfNeeded checks its widget handle first and then hands over to SelectIfNeeded.
 */
#include "standard_widgets.h"

#include <XPStandardWidgets.h>
#include <XPWidgetUtils.h>

#include <utility>

#include "host.h"

namespace simhost {

XPWidgetFunc_t StandardClassFunction(int widgetClass) {
    switch (widgetClass) {
    case xpWidgetClass_MainWindow: return MainWindowFunction;
    case xpWidgetClass_SubWindow: return SubWindowFunction;
    case xpWidgetClass_Button: return ButtonFunction;
    case xpWidgetClass_TextField: return TextFieldFunction;
    case xpWidgetClass_ScrollBar: return ScrollBarFunction;
    case xpWidgetClass_Caption: return CaptionFunction;
    case xpWidgetClass_GeneralGraphics: return GeneralGraphicsFunction;
    case xpWidgetClass_Progress: return ProgressFunction;
    default: return nullptr;
    }
}

bool IsEnabled(XPWidgetID widget) {
    // The flag tells a property that was not set, which counts as enabled, from one set to 0,
    // which disables the widget.
    bool exists = false;
    const intptr_t enabled = TheHost().widgets.Property(widget, xpProperty_Enabled, &exists);
    return !exists || enabled != 0;
}

// Gives null when param1 is 0, so callers have to test the result before reading it.
const XPMouseState_t *MouseAt(intptr_t param1) { return reinterpret_cast<const XPMouseState_t *>(param1); }

void AddDrawOp(const char *kind, std::vector<int> ints, std::vector<float> floats, std::string text) {
    DrawOp op;
    op.Kind = kind;
    op.Ints = std::move(ints);
    op.Floats = std::move(floats);
    op.Text = std::move(text);
    TheHost().canvas.Add(std::move(op));
}

bool InCloseBox(const Widget &window, int x, int y) {
    return x >= window.right - kCloseBoxSize && x <= window.right && y >= window.top - kCloseBoxSize && y <= window.top;
}

int SelectIfNeeded(XPWidgetMessage message, XPWidgetID widget, int eatClick) {
    WidgetTree &widgets = TheHost().widgets;
    if (message != xpMsg_MouseDown || widgets.RootOf(widget) == nullptr || widgets.IsInFront(widget)) return 0;
    widgets.BringToFront(widget);
    // The press is marked as eaten only while its mouse down is being dispatched. With eatClick 0
    // the window still comes to the front, but the caller goes on to handle the click.
    WidgetTree::Press &press = widgets.CurrentPress();
    if (eatClick != 0 && press.dispatchingDown) press.eaten = true;
    return eatClick;
}

}  // namespace simhost

using namespace simhost;

int XPUSelectIfNeeded(XPWidgetMessage inMessage, XPWidgetID inWidget, intptr_t /*inParam1*/, intptr_t /*inParam2*/,
                      int inEatClick) {
    Host &host = HostFor("XPUSelectIfNeeded");
    if (host.widgets.Find(inWidget) == nullptr) {
        if (inWidget != nullptr)
            host.diagnostics.Fault("XPUSelectIfNeeded: junk widget handle " + HandleText(inWidget));
        return 0;
    }
    return SelectIfNeeded(inMessage, inWidget, inEatClick);
}
