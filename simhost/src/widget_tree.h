#pragma once
// The widget library's core: the widget tree, root windows in z-order,
// properties, descriptors, callbacks and message dispatch, keyboard focus and
// the mouse press in progress.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "XPWidgetDefs.h"
#include "handle_table.h"

namespace simhost {

// State the standard classes keep per widget, out of the plug-in's sight.
struct ClassState {
    bool pressInCloseBox = false;
    bool draggingThumb = false;
    int thumbOffset = 0;
};

struct Widget {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool visible = false;  // the widget's own flag; see WidgetTree::IsVisible
    bool isRoot = false;
    bool dying = false;
    XPWidgetID parent = nullptr;
    std::vector<XPWidgetID> children;
    std::string descriptor;
    std::map<int, intptr_t> properties;
    std::vector<XPWidgetFunc_t> callbacks;  // in the order added; the newest sees messages first
    XPWidgetFunc_t baseFunction = nullptr;  // class function, or a custom widget's own function
    int widgetClass = xpWidgetClass_None;
    int owner = 0;
    ClassState state;

    bool Contains(int x, int y) const { return x >= left && x <= right && y >= bottom && y <= top; }
};

struct WidgetSpec {
    int left, top, right, bottom;
    bool visible;
    const char *descriptor;
    bool isRoot;
    XPWidgetID container;
    int widgetClass;
    XPWidgetFunc_t function;
    int owner;
};

class WidgetTree {
public:
    WidgetTree();

    Widget *Find(XPWidgetID id) const { return widgets_.Find(id); }
    bool Issued(XPWidgetID id) const { return widgets_.Issued(id); }
    std::vector<XPWidgetID> All() const;  // in creation order

    XPWidgetID Create(const WidgetSpec &spec);
    void Destroy(XPWidgetID id, bool destroyChildren);
    // Silently, as the owner's code is gone; returns how many were removed.
    int RemoveOwnedBy(int owner);

    // Dispatch. Returns 1 when some function handled the message.
    int Send(XPWidgetID id, XPWidgetMessage message, XPDispatchMode mode, intptr_t param1, intptr_t param2);
    void AddCallback(XPWidgetID id, XPWidgetFunc_t callback);

    void SetProperty(XPWidgetID id, int property, intptr_t value);
    intptr_t Property(XPWidgetID id, int property, bool *exists = nullptr) const;
    void SetDescriptor(XPWidgetID id, const char *text);
    void SetDescriptor(Widget &widget, XPWidgetID id, const char *text);
    void SetGeometry(XPWidgetID id, int left, int top, int right, int bottom);
    // Moves every descendant of the widget by dx, dy (the widget itself stays).
    void MoveDescendants(XPWidgetID id, int dx, int dy);

    void Show(XPWidgetID id);
    void Hide(XPWidgetID id);
    // The widget and every ancestor visible, and the topmost ancestor a root window.
    bool IsVisible(XPWidgetID id) const;

    void PlaceWithin(XPWidgetID id, XPWidgetID container);
    XPWidgetID RootOf(XPWidgetID id) const;
    const std::vector<XPWidgetID> &ZOrder() const { return zOrder_; }  // back to front
    void BringToFront(XPWidgetID id);
    bool IsInFront(XPWidgetID id) const;  // its root is the frontmost visible root
    // The deepest (recursive) or direct child under the point, else the container itself.
    XPWidgetID WidgetAt(XPWidgetID container, int x, int y, bool recursive, bool visibleOnly) const;
    // Among the roots that onSurface accepts (all when it is empty).
    XPWidgetID FrontmostRootAt(int x, int y, const std::function<bool(XPWidgetID)> &onSurface = {}) const;

    // Keyboard focus: asks the widget, then its ancestors, to take it.
    XPWidgetID SetFocus(XPWidgetID id);
    void LoseFocus(XPWidgetID id);
    XPWidgetID Focus() const { return focus_; }

    // The mouse press in progress: the widget that took the down, and whether
    // XPUSelectIfNeeded ate it.
    struct Press {
        bool inProgress = false;
        bool dispatchingDown = false;
        bool eaten = false;
        XPWidgetID target = nullptr;
    };
    Press &CurrentPress() { return press_; }

private:
    int Deliver(XPWidgetID id, XPWidgetMessage message, intptr_t param1, intptr_t param2, bool allCallbacks,
                bool firstOnly);
    int Deliver(Widget &widget, XPWidgetID id, XPWidgetMessage message, intptr_t param1, intptr_t param2,
                bool allCallbacks, bool firstOnly);
    int Call(const XPWidgetFunc_t *functions, std::size_t count, XPWidgetID id, XPWidgetMessage message,
             intptr_t param1, intptr_t param2, bool allCallbacks, bool firstOnly);
    void DestroyOne(XPWidgetID id, bool destroyChildren, intptr_t recursive);
    void Detach(XPWidgetID id);
    void Forget(XPWidgetID id);

    HandleTable<Widget> widgets_;
    std::vector<XPWidgetID> zOrder_;
    XPWidgetID focus_ = nullptr;
    Press press_;
};

}  // namespace simhost
