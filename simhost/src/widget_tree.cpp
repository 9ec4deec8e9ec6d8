/*
 * Keeps widgets in a handle table and links them by id, so each step that may run a widget
 * function looks the id up again rather than trusting an old pointer. Create, Destroy and the
 * setters change the stored state and then tell the widget through Send, which picks the
 * receivers, and Deliver, which picks the functions. Parent and child links, zOrder_, focus_ and
 * press_ all hold plain ids, so Forget has to clear them before a record goes. A root is either
 * listed in zOrder_, frontmost last, or loses its isRoot flag when PlaceWithin puts it inside
 * another widget.
 */
#include "widget_tree.h"

#include <algorithm>
#include <cstring>

namespace simhost {

WidgetTree::WidgetTree() : widgets_(0x57d60000) {}

std::vector<XPWidgetID> WidgetTree::All() const { return widgets_.Handles(); }

// The widget is filled in and linked before xpMsg_Create goes out, so its function can already
// look up its parent and geometry. Because that function may destroy the widget, the id returned
// is not certain to be live.
XPWidgetID WidgetTree::Create(const WidgetSpec &spec) {
    auto made = std::make_unique<Widget>();
    made->left = spec.left;
    made->top = spec.top;
    made->right = spec.right;
    made->bottom = spec.bottom;
    made->visible = spec.visible;
    made->isRoot = spec.isRoot;
    made->descriptor = spec.descriptor != nullptr ? spec.descriptor : "";
    made->baseFunction = spec.function;
    made->widgetClass = spec.widgetClass;
    made->owner = spec.owner;
    XPWidgetID id = widgets_.Add(std::move(made));
    // A root without a live container goes to the front of the z-order. A root given with a live
    // container skips this, and PlaceWithin then makes it an ordinary child. A non-root without a
    // container joins neither list and stays invisible to IsVisible, whatever its own flag says.
    if (spec.isRoot && Find(spec.container) == nullptr) zOrder_.push_back(id);
    if (Find(spec.container) != nullptr) PlaceWithin(id, spec.container);
    Send(id, xpMsg_Create, xpMode_Direct, 0, 0);
    return id;
}

void WidgetTree::Destroy(XPWidgetID id, bool destroyChildren) { DestroyOne(id, destroyChildren, 0); }

// Children go first, so a parent gets xpMsg_Destroy after those below it. The recursive value
// becomes param1: 0 for the widget named in Destroy, 1 for those taken down with it. Children that
// are spared are only detached.
void WidgetTree::DestroyOne(XPWidgetID id, bool destroyChildren, intptr_t recursive) {
    Widget *widget = Find(id);
    if (widget == nullptr || widget->dying) return;
    // Set before any function runs, so a function that destroys the same widget again from its
    // xpMsg_Destroy returns at the check above instead of recursing.
    widget->dying = true;
    // A copy, because destroying or detaching a child erases it from widget->children during the
    // loop.
    const std::vector<XPWidgetID> children = widget->children;
    for (XPWidgetID child : children) {
        if (destroyChildren) {
            DestroyOne(child, true, 1);
        } else {
            Detach(child);
        }
    }
    Send(id, xpMsg_Destroy, xpMode_Direct, recursive, 0);
    Forget(id);
}

int WidgetTree::RemoveOwnedBy(int owner) {
    int removed = 0;
    // All() returns a list of its own, so removing entries from the table does not disturb the
    // loop. Children are detached first, since they may belong to another owner and then live on
    // without a parent.
    for (XPWidgetID id : All()) {
        Widget *widget = Find(id);
        if (widget == nullptr || widget->owner != owner) continue;
        for (XPWidgetID child : std::vector<XPWidgetID>(widget->children)) Detach(child);
        Forget(id);
        ++removed;
    }
    return removed;
}

// Cuts the link on both sides, the parent's list and the child's parent id. It leaves isRoot and
// zOrder_ alone; callers that need those changed do it themselves.
void WidgetTree::Detach(XPWidgetID id) {
    Widget *widget = Find(id);
    if (widget == nullptr) return;
    if (Widget *parent = Find(widget->parent)) {
        auto &siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), id), siblings.end());
    }
    widget->parent = nullptr;
}

// Drops the record without sending a message, even when the widget had the focus. The ids held
// elsewhere are cleared first, while Find can still reach the widget and its children.
void WidgetTree::Forget(XPWidgetID id) {
    Detach(id);
    zOrder_.erase(std::remove(zOrder_.begin(), zOrder_.end(), id), zOrder_.end());
    if (focus_ == id) focus_ = nullptr;
    if (press_.target == id) press_.target = nullptr;
    if (Widget *widget = Find(id)) {
        for (XPWidgetID child : widget->children)
            if (Widget *orphan = Find(child)) orphan->parent = nullptr;
    }
    widgets_.Remove(id);
}

int WidgetTree::Deliver(XPWidgetID id, XPWidgetMessage message, intptr_t param1, intptr_t param2, bool allCallbacks,
                        bool firstOnly) {
    Widget *widget = Find(id);
    return widget != nullptr ? Deliver(*widget, id, message, param1, param2, allCallbacks, firstOnly) : 0;
}

// The reference is used only until the functions are gathered, as the first one called may destroy
// the widget. Order is newest callback first and the base function last: with callbacks A then B
// and base F, the calls go B, A, F.
int WidgetTree::Deliver(Widget &widget, XPWidgetID id, XPWidgetMessage message, intptr_t param1, intptr_t param2,
                        bool allCallbacks, bool firstOnly) {
    // A copy: functions may add callbacks or destroy the widget while they
    // run. Widgets have a few callbacks: the copy stays on the stack for them.
    // Most widgets have only their class's function.
    if (widget.callbacks.empty())
        return widget.baseFunction != nullptr && widget.baseFunction(message, id, param1, param2) != 0 ? 1 : 0;
    constexpr std::size_t kOnStack = 8;
    const std::size_t count = widget.callbacks.size() + (widget.baseFunction != nullptr ? 1 : 0);
    if (count > kOnStack) {
        std::vector<XPWidgetFunc_t> functions(widget.callbacks.rbegin(), widget.callbacks.rend());
        if (widget.baseFunction != nullptr) functions.push_back(widget.baseFunction);
        return Call(functions.data(), count, id, message, param1, param2, allCallbacks, firstOnly);
    }
    XPWidgetFunc_t functions[kOnStack];
    std::copy(widget.callbacks.rbegin(), widget.callbacks.rend(), functions);
    if (widget.baseFunction != nullptr) functions[count - 1] = widget.baseFunction;
    return Call(functions, count, id, message, param1, param2, allCallbacks, firstOnly);
}

int WidgetTree::Call(const XPWidgetFunc_t *functions, std::size_t count, XPWidgetID id, XPWidgetMessage message,
                     intptr_t param1, intptr_t param2, bool allCallbacks, bool firstOnly) {
    int handled = 0;
    for (std::size_t at = 0; at < count; ++at) {
        // The first function needs no lookup, since Deliver has just been given the widget.
        if (at > 0 && Find(id) == nullptr) break;  // a function destroyed the widget
        if (functions[at](message, id, param1, param2) != 0) {
            handled = 1;
            // Normally the first function to return nonzero ends the round; with allCallbacks the
            // rest run too and the result stays 1. firstOnly stops after one function, handled or
            // not.
            if (!allCallbacks) break;
        }
        if (firstOnly) break;
    }
    return handled;
}

int WidgetTree::Send(XPWidgetID id, XPWidgetMessage message, XPDispatchMode mode, intptr_t param1, intptr_t param2) {
    switch (mode) {
    case xpMode_Direct: return Deliver(id, message, param1, param2, false, false);
    case xpMode_DirectAllCallbacks: return Deliver(id, message, param1, param2, true, false);
    case xpMode_Once: return Deliver(id, message, param1, param2, false, true);
    case xpMode_UpChain:
        for (XPWidgetID at = id; Find(at) != nullptr;) {
            if (Deliver(at, message, param1, param2, false, false) != 0) return 1;
            // Looked up again after the delivery: a function may have moved the widget, and then
            // its new parent is next, or destroyed it, and then the climb ends.
            Widget *widget = Find(at);
            at = widget != nullptr ? widget->parent : nullptr;
        }
        return 0;
    case xpMode_Recursive: {
        int handled = Deliver(id, message, param1, param2, false, false);
        Widget *widget = Find(id);
        // The children are read after the widget's own functions ran, and copied because the
        // functions of one child may change the list. Handling does not stop the descent; the
        // results are merged with OR.
        const std::vector<XPWidgetID> children = widget != nullptr ? widget->children : std::vector<XPWidgetID>();
        for (XPWidgetID child : children) handled |= Send(child, message, mode, param1, param2);
        return handled;
    }
    default: return 0;
    }
}

void WidgetTree::AddCallback(XPWidgetID id, XPWidgetFunc_t callback) {
    Widget *widget = Find(id);
    if (widget == nullptr || callback == nullptr) return;
    widget->callbacks.push_back(callback);
    // Goes straight to the new callback, so the functions already there do not see a second
    // create. The 1 in param1 tells it apart from the 0 that Create sends.
    callback(xpMsg_Create, id, 1, 0);
}

void WidgetTree::SetProperty(XPWidgetID id, int property, intptr_t value) {
    Widget *widget = Find(id);
    if (widget == nullptr) return;
    widget->properties[property] = value;
    // Sent even when the value is the one already stored.
    Send(id, xpMsg_PropertyChanged, xpMode_Direct, property, value);
}

intptr_t WidgetTree::Property(XPWidgetID id, int property, bool *exists) const {
    Widget *widget = Find(id);
    const bool found = widget != nullptr && widget->properties.count(property) != 0;
    if (exists != nullptr) *exists = found;
    return found ? widget->properties.at(property) : 0;
}

void WidgetTree::SetDescriptor(XPWidgetID id, const char *text) {
    if (Widget *widget = Find(id)) SetDescriptor(*widget, id, text);
}

void WidgetTree::SetDescriptor(Widget &widget, XPWidgetID id, const char *text) {
    // Windows that show values set most texts unchanged each frame: no copy then.
    const char *given = text != nullptr ? text : "";
    // Only the copy is skipped for equal text; the message below still goes out. A null text
    // counts as empty.
    if (std::strcmp(widget.descriptor.c_str(), given) != 0) widget.descriptor = given;
    Deliver(widget, id, xpMsg_DescriptorChanged, 0, 0, false, false);
}

void WidgetTree::SetGeometry(XPWidgetID id, int left, int top, int right, int bottom) {
    Widget *widget = Find(id);
    if (widget == nullptr) return;
    // Holds new minus old for each edge: moving left from 100 to 110 with right fixed gives 10 and
    // 0. It must be worked out before the fields are overwritten. Its address travels in param2
    // and is valid only during the Send, so a function must not keep it.
    XPWidgetGeometryChange_t change{left - widget->left, top - widget->top, right - widget->right,
                                    bottom - widget->bottom};
    widget->left = left;
    widget->top = top;
    widget->right = right;
    widget->bottom = bottom;
    Send(id, xpMsg_Reshape, xpMode_UpChain, reinterpret_cast<intptr_t>(id), reinterpret_cast<intptr_t>(&change));
}

void WidgetTree::MoveDescendants(XPWidgetID id, int dx, int dy) {
    Widget *widget = Find(id);
    if (widget == nullptr) return;
    // Walks the live list without a copy, which works because no message is sent here and so no
    // function can change the tree.
    for (XPWidgetID child : widget->children) {
        Widget *moved = Find(child);
        if (moved == nullptr) continue;
        moved->left += dx;
        moved->right += dx;
        moved->top += dy;
        moved->bottom += dy;
        MoveDescendants(child, dx, dy);
    }
}

void WidgetTree::Show(XPWidgetID id) {
    Widget *widget = Find(id);
    if (widget == nullptr || widget->visible) return;
    widget->visible = true;
    Send(id, xpMsg_Shown, xpMode_UpChain, reinterpret_cast<intptr_t>(id), 0);
}

void WidgetTree::Hide(XPWidgetID id) {
    Widget *widget = Find(id);
    if (widget == nullptr || !widget->visible) return;
    widget->visible = false;
    // Runs after the flag is cleared, so IsVisible also fails for a focused widget deeper inside
    // the hidden one. That widget hears of losing the focus before xpMsg_Hidden is sent.
    if (focus_ != nullptr && !IsVisible(focus_)) LoseFocus(focus_);
    Send(id, xpMsg_Hidden, xpMode_UpChain, reinterpret_cast<intptr_t>(id), 0);
}

bool WidgetTree::IsVisible(XPWidgetID id) const {
    for (Widget *widget = Find(id); widget != nullptr; widget = Find(widget->parent)) {
        if (!widget->visible) return false;
        if (widget->parent == nullptr) return widget->isRoot;
    }
    return false;
}

void WidgetTree::PlaceWithin(XPWidgetID id, XPWidgetID container) {
    Widget *widget = Find(id);
    if (widget == nullptr || id == container) return;
    // Climbs from the container to the top before anything is changed, so a refused move leaves
    // the tree as it was.
    for (XPWidgetID above = container; above != nullptr;) {
        Widget *ancestor = Find(above);
        if (ancestor == nullptr) break;
        if (above == id) return;  // would make a cycle
        above = ancestor->parent;
    }
    Detach(id);
    Widget *parent = Find(container);
    if (parent == nullptr) {
        // With no live container the widget is just taken out of its parent, and a root is listed
        // again if it was not. A widget once placed has lost isRoot, so taking it out later does
        // not make it a root window again.
        if (widget->isRoot && std::find(zOrder_.begin(), zOrder_.end(), id) == zOrder_.end()) zOrder_.push_back(id);
        return;
    }
    zOrder_.erase(std::remove(zOrder_.begin(), zOrder_.end(), id), zOrder_.end());
    widget->isRoot = false;
    widget->parent = container;
    parent->children.push_back(id);
}

XPWidgetID WidgetTree::RootOf(XPWidgetID id) const {
    for (Widget *widget = Find(id); widget != nullptr; widget = Find(widget->parent)) {
        if (widget->parent == nullptr) return widget->isRoot ? id : nullptr;
        id = widget->parent;
    }
    return nullptr;
}

void WidgetTree::BringToFront(XPWidgetID id) {
    XPWidgetID root = RootOf(id);
    if (root == nullptr) return;
    zOrder_.erase(std::remove(zOrder_.begin(), zOrder_.end(), root), zOrder_.end());
    zOrder_.push_back(root);
}

bool WidgetTree::IsInFront(XPWidgetID id) const {
    XPWidgetID root = RootOf(id);
    if (root == nullptr) return false;
    // Hidden roots are passed over, so a visible window counts as in front even with hidden ones
    // listed after it.
    for (auto at = zOrder_.rbegin(); at != zOrder_.rend(); ++at) {
        Widget *window = Find(*at);
        if (window != nullptr && window->visible) return *at == root;
    }
    return false;
}

XPWidgetID WidgetTree::WidgetAt(XPWidgetID container, int x, int y, bool recursive, bool visibleOnly) const {
    Widget *widget = Find(container);
    if (widget == nullptr || !widget->Contains(x, y)) return nullptr;
    // Later children lie on top, hence the reverse order. The first child that contains the point
    // settles the search, and siblings beneath it are not tried. The container's own visibility is
    // not checked.
    for (auto child = widget->children.rbegin(); child != widget->children.rend(); ++child) {
        Widget *candidate = Find(*child);
        if (candidate == nullptr || (visibleOnly && !candidate->visible) || !candidate->Contains(x, y)) continue;
        return recursive ? WidgetAt(*child, x, y, true, visibleOnly) : *child;
    }
    return container;
}

XPWidgetID WidgetTree::FrontmostRootAt(int x, int y, const std::function<bool(XPWidgetID)> &onSurface) const {
    for (auto at = zOrder_.rbegin(); at != zOrder_.rend(); ++at) {
        Widget *window = Find(*at);
        if (window != nullptr && window->visible && window->Contains(x, y) && (!onSurface || onSurface(*at)))
            return *at;
    }
    return nullptr;
}

XPWidgetID WidgetTree::SetFocus(XPWidgetID id) {
    XPWidgetID taker = nullptr;
    for (XPWidgetID at = id; Find(at) != nullptr; at = Find(at)->parent) {
        // param1 is 0 for the widget asked for and 1 when an ancestor is asked because those below
        // it declined.
        if (Deliver(at, xpMsg_KeyTakeFocus, at == id ? 0 : 1, 0, false, false) != 0) {
            taker = at;
            break;
        }
        if (Find(at) == nullptr) break;
    }
    if (taker == focus_) return focus_;
    XPWidgetID old = focus_;
    // Changed before the old holder is told, so its function already sees the new focus. If nobody
    // took it, focus_ becomes null and the old holder gets 0 in param1 instead of 1.
    focus_ = taker;
    if (Find(old) != nullptr) Deliver(old, xpMsg_KeyLoseFocus, taker != nullptr ? 1 : 0, 0, false, false);
    return focus_;
}

void WidgetTree::LoseFocus(XPWidgetID id) {
    if (focus_ == nullptr) return;
    // Losing focus on a widget also takes it from any of its children.
    for (XPWidgetID at = focus_; Find(at) != nullptr; at = Find(at)->parent) {
        if (at == id) {
            XPWidgetID old = focus_;
            focus_ = nullptr;
            Deliver(old, xpMsg_KeyLoseFocus, 0, 0, false, false);
            return;
        }
    }
}

}  // namespace simhost
