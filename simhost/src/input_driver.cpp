// The driver's mouse and keyboard: a press goes to the frontmost visible
// window under the pointer, to the deepest visible widget there, then up its
// chain until a widget takes it; its drag and up go to that widget.
#include <XPStandardWidgets.h>

#include <stdexcept>
#include <string>

#include "host.h"
#include "standard_widgets.h"

namespace simhost {
namespace {

Widget &LiveWidget(XPWidgetID id, const char *function) {
    Widget *widget = TheHost().widgets.Find(id);
    if (widget == nullptr) throw std::invalid_argument(std::string(function) + ": not a live widget");
    return *widget;
}

// X-Plane's virtual key codes for the characters that have one.
char VirtualKeyFor(char key) {
    if (key >= 'a' && key <= 'z') return static_cast<char>(key - 'a' + 'A');
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9') || key == ' ') return key;
    return 0;
}

void FollowUp(XPWidgetMessage message, int x, int y) {
    WidgetTree &widgets = TheHost().widgets;
    WidgetTree::Press &press = widgets.CurrentPress();
    if (!press.inProgress || press.eaten || widgets.Find(press.target) == nullptr) return;
    XPMouseState_t mouse{x, y, 0, 0};
    widgets.Send(press.target, message, xpMode_Direct, reinterpret_cast<intptr_t>(&mouse), 0);
}

// A press on one surface: the simulator's screen (or the headset's), or one
// popped-out system window; the windows elsewhere are not under the pointer.
void PressOn(WindowPlace surface, XPWidgetID poppedOut, int x, int y) {
    Host &host = TheHost();
    WidgetTree &widgets = host.widgets;
    WidgetTree::Press &press = widgets.CurrentPress();
    press = WidgetTree::Press();
    press.inProgress = true;
    XPWidgetID root = widgets.FrontmostRootAt(x, y, [&](XPWidgetID candidate) {
        return host.desktop.PlaceOf(candidate) == surface &&
               (surface != WindowPlace::PoppedOut || candidate == poppedOut);
    });
    if (root == nullptr) return;
    XPMouseState_t mouse{x, y, 0, 0};
    press.dispatchingDown = true;
    for (XPWidgetID at = widgets.WidgetAt(root, x, y, true, true); widgets.Find(at) != nullptr;) {
        if (widgets.Send(at, xpMsg_MouseDown, xpMode_Direct, reinterpret_cast<intptr_t>(&mouse), 0) != 0) {
            press.target = widgets.Find(at) != nullptr ? at : nullptr;
            break;
        }
        Widget *widget = widgets.Find(at);
        at = widget != nullptr ? widget->parent : nullptr;
    }
    press.dispatchingDown = false;
}

}  // namespace

void MouseDown(int x, int y) { PressOn(ScreenPlace(), nullptr, x, y); }

void MouseDrag(int x, int y) { FollowUp(xpMsg_MouseDrag, x, y); }

void MouseUp(int x, int y) {
    FollowUp(xpMsg_MouseUp, x, y);
    TheHost().widgets.CurrentPress() = WidgetTree::Press();
}

namespace {

// Down and up at a point of the widget's window, on the surface it shows on.
void ClickAt(XPWidgetID widget, int x, int y) {
    Host &host = TheHost();
    const XPWidgetID root = host.widgets.RootOf(widget);
    const WindowPlace place = host.desktop.PlaceOf(root);
    PressOn(place == WindowPlace::PoppedOut ? place : ScreenPlace(), root, x, y);
    MouseUp(x, y);
}

}  // namespace

void Click(XPWidgetID widget) {
    const Widget &target = LiveWidget(widget, "Click");
    const int x = target.left + (target.right - target.left) / 2;
    const int y = target.bottom + (target.top - target.bottom) / 2;
    ClickAt(widget, x, y);
}

void ClickCloseBox(XPWidgetID window) {
    const Widget &target = LiveWidget(window, "ClickCloseBox");
    const int x = target.right - kCloseBoxSize / 2;
    const int y = target.top - kCloseBoxSize / 2;
    ClickAt(window, x, y);
}

void PressKey(char key, int virtualKey) {
    WidgetTree &widgets = TheHost().widgets;
    XPWidgetID focus = widgets.Focus();
    if (widgets.Find(focus) == nullptr) return;  // the simulator has the keyboard
    XPKeyState_t state{key, xplm_DownFlag, static_cast<char>(virtualKey)};
    widgets.Send(focus, xpMsg_KeyPress, xpMode_UpChain, reinterpret_cast<intptr_t>(&state), 0);
}

void TypeInto(XPWidgetID field, const std::string &text) {
    Click(field);
    WidgetTree &widgets = TheHost().widgets;
    // Like a user: without the keyboard the typing goes nowhere.
    if (widgets.Focus() != field) return;
    widgets.SetProperty(field, xpProperty_EditFieldSelStart, 0);
    if (Widget *live = widgets.Find(field))
        widgets.SetProperty(field, xpProperty_EditFieldSelEnd, static_cast<intptr_t>(live->descriptor.size()));
    for (char key : text) PressKey(key, VirtualKeyFor(key));
}

XPWidgetID KeyboardFocus() { return TheHost().widgets.Focus(); }

}  // namespace simhost
