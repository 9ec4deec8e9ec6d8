// The driver's view of the widget tree.
#include <XPStandardWidgets.h>

#include <cstring>
#include <vector>

#include "host.h"

namespace simhost {
namespace {

// Climbs the parent links from id until one equals root. A button in a sub window is therefore
// below the main window too, but a widget is not below itself.
bool IsBelow(const WidgetTree &widgets, XPWidgetID id, XPWidgetID root) {
    for (Widget *widget = widgets.Find(id); widget != nullptr; widget = widgets.Find(widget->parent))
        if (widget->parent == root) return true;
    return false;
}

}  // namespace

// Returns a copy, so the list stays valid while the caller creates or destroys widgets.
std::vector<XPWidgetID> RootWidgets() { return TheHost().widgets.ZOrder(); }

// Each filter can be switched off: class 0 and a null descriptor or root match everything. The
// filters that are on must all match.
std::vector<XPWidgetID> FindWidgets(int widgetClass, const char *descriptor, XPWidgetID root) {
    const WidgetTree &widgets = TheHost().widgets;
    std::vector<XPWidgetID> found;
    for (XPWidgetID id : widgets.All()) {
        // The result is used without a null check, which relies on All listing only widgets that
        // Find knows.
        const Widget *widget = widgets.Find(id);
        if (widgetClass != 0 && widget->widgetClass != widgetClass) continue;
        // This compares the text, not the pointer, and needs an exact match including case.
        if (descriptor != nullptr && widget->descriptor != descriptor) continue;
        if (root != nullptr && !IsBelow(widgets, id, root)) continue;
        found.push_back(id);
    }
    return found;
}

// Null means no match or several, so an ambiguous search never picks one of them at random.
XPWidgetID FindWidget(int widgetClass, const char *descriptor, XPWidgetID root) {
    const std::vector<XPWidgetID> found = FindWidgets(widgetClass, descriptor, root);
    return found.size() == 1 ? found.front() : nullptr;
}

XPWidgetID FindWindow(const char *title) {
    const WidgetTree &widgets = TheHost().widgets;
    const std::vector<XPWidgetID> &roots = widgets.ZOrder();
    // Searches from the end of the z-order, so of several windows with the same title the last one
    // in that order is returned. A null title matches none.
    for (auto at = roots.rbegin(); at != roots.rend(); ++at)
        if (title != nullptr && widgets.Find(*at)->descriptor == title) return *at;
    return nullptr;
}

bool IsLiveWidget(XPWidgetID widget) { return TheHost().widgets.Find(widget) != nullptr; }

// A dead widget gives 0, which is also the class of custom widgets; IsLiveWidget tells them apart.
int WidgetClass(XPWidgetID widget) {
    const Widget *live = TheHost().widgets.Find(widget);
    return live != nullptr ? live->widgetClass : 0;
}

std::string Descriptor(XPWidgetID widget) {
    const Widget *live = TheHost().widgets.Find(widget);
    return live != nullptr ? live->descriptor : std::string();
}

intptr_t Property(XPWidgetID widget, int property) { return TheHost().widgets.Property(widget, property); }

bool IsVisible(XPWidgetID widget) { return TheHost().widgets.IsVisible(widget); }

// For a dead widget Geometry writes nothing, and the rectangle keeps its initial values.
DesktopRect GeometryOf(XPWidgetID widget) {
    DesktopRect rect;
    Geometry(widget, &rect.left, &rect.top, &rect.right, &rect.bottom);
    return rect;
}

void Geometry(XPWidgetID widget, int *left, int *top, int *right, int *bottom) {
    const Widget *live = TheHost().widgets.Find(widget);
    if (live == nullptr) return;
    if (left != nullptr) *left = live->left;
    if (top != nullptr) *top = live->top;
    if (right != nullptr) *right = live->right;
    if (bottom != nullptr) *bottom = live->bottom;
}

// The copy lets a caller destroy the children while going through the list.
std::vector<XPWidgetID> Children(XPWidgetID widget) {
    const Widget *live = TheHost().widgets.Find(widget);
    return live != nullptr ? live->children : std::vector<XPWidgetID>();
}

XPWidgetID Parent(XPWidgetID widget) {
    const Widget *live = TheHost().widgets.Find(widget);
    return live != nullptr ? live->parent : nullptr;
}

}  // namespace simhost
