// XPWidgets: the widget library's C ABI over the host's widget tree. A null
// widget is ignored; a junk one is reported as a fault and ignored.
#include <XPWidgets.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "host.h"
#include "standard_widgets.h"

using namespace simhost;

namespace {

// Called only after Find has failed, so a handle that was once issued must belong to a destroyed
// widget, and one never issued is junk.
void NoSuchWidget(Host &host, XPWidgetID id, const char *function) {
    const bool stale = host.widgets.Issued(id);
    host.diagnostics.Fault(std::string(function) + ": " + (stale ? "destroyed widget " : "junk widget handle ") +
                           HandleText(id));
}

// The gate for the widget handles passed to this API. A null result tells the caller to stop, and
// any fault has already been recorded under the name in function; a null handle gives the same
// result without a fault.
inline Widget *WidgetFor(Host &host, XPWidgetID id, const char *function) {
    Widget *widget = host.widgets.Find(id);
    if (widget == nullptr && id != nullptr) NoSuchWidget(host, id, function);
    return widget;
}

// The container of a new widget: null, or a live widget.
XPWidgetID ContainerFor(Host &host, XPWidgetID container, const char *function) {
    return WidgetFor(host, container, function) != nullptr ? container : nullptr;
}

// Both creation calls: the widget's place and descriptor, its class and the
// function that handles its messages, owned by the calling plug-in.
XPWidgetID CreateWidget(Host &host, const char *caller, int left, int top, int right, int bottom, int visible,
                        const char *descriptor, int isRoot, XPWidgetID container, XPWidgetClass widgetClass,
                        XPWidgetFunc_t function) {
    // The phase is checked before the tree is touched.
    CheckWindowWorkPhase(host, caller);
    // The values are matched to the fields by position, so their order must follow WidgetSpec. A
    // junk container is reported and becomes null, and creation goes on without it.
    WidgetSpec spec{left,
                    top,
                    right,
                    bottom,
                    visible != 0,
                    descriptor,
                    isRoot != 0,
                    ContainerFor(host, container, caller),
                    widgetClass,
                    function,
                    host.plugin.Owner()};
    XPWidgetID id = host.widgets.Create(spec);
    // Create can return null, and only a root gets a window of its own, so both are tested before
    // the window is adopted.
    if (id != nullptr && spec.isRoot) AdoptModernWindow(host, id);
    return id;
}

}  // namespace

XPWidgetID XPCreateWidget(int inLeft, int inTop, int inRight, int inBottom, int inVisible, const char *inDescriptor,
                          int inIsRoot, XPWidgetID inContainer, XPWidgetClass inClass) {
    Host &host = HostFor("XPCreateWidget");
    XPWidgetFunc_t function = StandardClassFunction(inClass);
    // The fault does not end the call; CreateWidget still runs, with a null function.
    if (function == nullptr) host.diagnostics.Fault("XPCreateWidget: unknown widget class " + std::to_string(inClass));
    return CreateWidget(host, "XPCreateWidget", inLeft, inTop, inRight, inBottom, inVisible, inDescriptor, inIsRoot,
                        inContainer, inClass, function);
}

// No standard class is involved: the widget is stored under xpWidgetClass_None and inCallback
// takes the place of a class function.
XPWidgetID XPCreateCustomWidget(int inLeft, int inTop, int inRight, int inBottom, int inVisible,
                                const char *inDescriptor, int inIsRoot, XPWidgetID inContainer,
                                XPWidgetFunc_t inCallback) {
    Host &host = HostFor("XPCreateCustomWidget");
    if (inCallback == nullptr) host.diagnostics.Fault("XPCreateCustomWidget: null widget function");
    return CreateWidget(host, "XPCreateCustomWidget", inLeft, inTop, inRight, inBottom, inVisible, inDescriptor,
                        inIsRoot, inContainer, xpWidgetClass_None, inCallback);
}

void XPDestroyWidget(XPWidgetID inWidget, int inDestroyChildren) {
    Host &host = HostFor("XPDestroyWidget");
    // The phase check comes first, so it also applies to a call with a null or junk widget.
    CheckWindowWorkPhase(host, "XPDestroyWidget");
    if (WidgetFor(host, inWidget, "XPDestroyWidget") != nullptr) host.widgets.Destroy(inWidget, inDestroyChildren != 0);
}

int XPSendMessageToWidget(XPWidgetID inWidget, XPWidgetMessage inMessage, XPDispatchMode inMode, intptr_t inParam1,
                          intptr_t inParam2) {
    Host &host = HostFor("XPSendMessageToWidget");
    // A missing widget answers 0, the same as a message that nobody handled.
    if (WidgetFor(host, inWidget, "XPSendMessageToWidget") == nullptr) return 0;
    // The dispatch modes are consecutive values from xpMode_Direct to xpMode_Once, so two
    // comparisons cover them.
    if (inMode < xpMode_Direct || inMode > xpMode_Once) {
        host.diagnostics.Fault("XPSendMessageToWidget: unknown dispatch mode " + std::to_string(inMode));
        return 0;
    }
    return host.widgets.Send(inWidget, inMessage, inMode, inParam1, inParam2);
}

void XPPlaceWidgetWithin(XPWidgetID inSubWidget, XPWidgetID inContainer) {
    Host &host = HostFor("XPPlaceWidgetWithin");
    if (WidgetFor(host, inSubWidget, "XPPlaceWidgetWithin") == nullptr) return;
    // WidgetFor returns null for a null and for a junk container alike, so null is tested first:
    // it is a valid argument and is passed on, while a junk container leaves the widget where it
    // was.
    if (inContainer != nullptr && WidgetFor(host, inContainer, "XPPlaceWidgetWithin") == nullptr) return;
    host.widgets.PlaceWithin(inSubWidget, inContainer);
}

// Counts direct children only, not their descendants. The count is also the upper limit for the
// index of XPGetNthChildWidget.
int XPCountChildWidgets(XPWidgetID inWidget) {
    Host &host = HostFor("XPCountChildWidgets");
    Widget *widget = WidgetFor(host, inWidget, "XPCountChildWidgets");
    return widget != nullptr ? static_cast<int>(widget->children.size()) : 0;
}

XPWidgetID XPGetNthChildWidget(XPWidgetID inWidget, int inIndex) {
    Host &host = HostFor("XPGetNthChildWidget");
    Widget *widget = WidgetFor(host, inWidget, "XPGetNthChildWidget");
    // An index outside the list gives null without a fault. Negative values are refused here,
    // before the cast to an unsigned index below would turn them into huge ones.
    if (widget == nullptr || inIndex < 0 || inIndex >= static_cast<int>(widget->children.size())) return nullptr;
    return widget->children[static_cast<std::size_t>(inIndex)];
}

// Null can mean a widget without a parent as well as a null or junk handle; only the junk handle
// leaves a fault.
XPWidgetID XPGetParentWidget(XPWidgetID inWidget) {
    Host &host = HostFor("XPGetParentWidget");
    Widget *widget = WidgetFor(host, inWidget, "XPGetParentWidget");
    return widget != nullptr ? widget->parent : nullptr;
}

void XPShowWidget(XPWidgetID inWidget) {
    Host &host = HostFor("XPShowWidget");
    if (WidgetFor(host, inWidget, "XPShowWidget") != nullptr) host.widgets.Show(inWidget);
}

void XPHideWidget(XPWidgetID inWidget) {
    Host &host = HostFor("XPHideWidget");
    if (WidgetFor(host, inWidget, "XPHideWidget") != nullptr) host.widgets.Hide(inWidget);
}

int XPIsWidgetVisible(XPWidgetID inWidget) {
    Host &host = HostFor("XPIsWidgetVisible");
    // The conditional applies to the whole condition, so a null or junk widget counts as not
    // visible.
    return WidgetFor(host, inWidget, "XPIsWidgetVisible") != nullptr && host.widgets.IsVisible(inWidget) ? 1 : 0;
}

XPWidgetID XPFindRootWidget(XPWidgetID inWidget) {
    Host &host = HostFor("XPFindRootWidget");
    return WidgetFor(host, inWidget, "XPFindRootWidget") != nullptr ? host.widgets.RootOf(inWidget) : nullptr;
}

// The widget is passed on as given, without looking up its root here.
void XPBringRootWidgetToFront(XPWidgetID inWidget) {
    Host &host = HostFor("XPBringRootWidgetToFront");
    if (WidgetFor(host, inWidget, "XPBringRootWidgetToFront") != nullptr) host.widgets.BringToFront(inWidget);
}

int XPIsWidgetInFront(XPWidgetID inWidget) {
    Host &host = HostFor("XPIsWidgetInFront");
    return WidgetFor(host, inWidget, "XPIsWidgetInFront") != nullptr && host.widgets.IsInFront(inWidget) ? 1 : 0;
}

// For a null or junk widget the outputs keep what the caller had in them. Each output may be null
// if it is not wanted.
void XPGetWidgetGeometry(XPWidgetID inWidget, int *outLeft, int *outTop, int *outRight, int *outBottom) {
    Host &host = HostFor("XPGetWidgetGeometry");
    Widget *widget = WidgetFor(host, inWidget, "XPGetWidgetGeometry");
    if (widget == nullptr) return;
    if (outLeft != nullptr) *outLeft = widget->left;
    if (outTop != nullptr) *outTop = widget->top;
    if (outRight != nullptr) *outRight = widget->right;
    if (outBottom != nullptr) *outBottom = widget->bottom;
}

void XPSetWidgetGeometry(XPWidgetID inWidget, int inLeft, int inTop, int inRight, int inBottom) {
    Host &host = HostFor("XPSetWidgetGeometry");
    if (WidgetFor(host, inWidget, "XPSetWidgetGeometry") != nullptr)
        host.widgets.SetGeometry(inWidget, inLeft, inTop, inRight, inBottom);
}

XPWidgetID XPGetWidgetForLocation(XPWidgetID inContainer, int inXOffset, int inYOffset, int inRecursive,
                                  int inVisibleOnly) {
    Host &host = HostFor("XPGetWidgetForLocation");
    if (WidgetFor(host, inContainer, "XPGetWidgetForLocation") == nullptr) return nullptr;
    return host.widgets.WidgetAt(inContainer, inXOffset, inYOffset, inRecursive != 0, inVisibleOnly != 0);
}

void XPSetWidgetDescriptor(XPWidgetID inWidget, const char *inDescriptor) {
    Host &host = HostFor("XPSetWidgetDescriptor");
    // SetDescriptor takes both the widget and its handle, so the pointer from the look-up is kept
    // rather than only tested.
    if (Widget *widget = WidgetFor(host, inWidget, "XPSetWidgetDescriptor"))
        host.widgets.SetDescriptor(*widget, inWidget, inDescriptor);
}

// Returns the full length of the text, not the number of bytes copied, so a caller can pass a null
// buffer to learn the length, or compare the result with its buffer size to detect a cut text.
int XPGetWidgetDescriptor(XPWidgetID inWidget, char *outDescriptor, int inMaxDescLength) {
    Host &host = HostFor("XPGetWidgetDescriptor");
    Widget *widget = WidgetFor(host, inWidget, "XPGetWidgetDescriptor");
    if (widget == nullptr) return 0;
    const std::string &text = widget->descriptor;
    if (outDescriptor != nullptr && inMaxDescLength > 0) {
        // strncpy: a text that does not fit is not terminated; a shorter one is padded with zeros.
        const std::size_t room = static_cast<std::size_t>(inMaxDescLength);
        // For "Hello" and a length of 3, "Hel" is written without a terminator; for a length of 8,
        // the five letters are followed by three zeros. Both calls return 5.
        const std::size_t copied = std::min(text.size(), room);
        std::memcpy(outDescriptor, text.data(), copied);
        std::memset(outDescriptor + copied, 0, room - copied);
    }
    return static_cast<int>(text.size());
}

void XPSetWidgetProperty(XPWidgetID inWidget, XPWidgetPropertyID inProperty, intptr_t inValue) {
    Host &host = HostFor("XPSetWidgetProperty");
    if (WidgetFor(host, inWidget, "XPSetWidgetProperty") != nullptr)
        host.widgets.SetProperty(inWidget, inProperty, inValue);
}

// inExists separates a property stored as 0 from one that is not there. For a null or junk widget
// it is set to 0 and the value is 0.
intptr_t XPGetWidgetProperty(XPWidgetID inWidget, XPWidgetPropertyID inProperty, int *inExists) {
    Host &host = HostFor("XPGetWidgetProperty");
    bool exists = false;
    intptr_t value = 0;
    if (WidgetFor(host, inWidget, "XPGetWidgetProperty") != nullptr)
        value = host.widgets.Property(inWidget, inProperty, &exists);
    if (inExists != nullptr) *inExists = exists ? 1 : 0;
    return value;
}

XPWidgetID XPSetKeyboardFocus(XPWidgetID inWidget) {
    Host &host = HostFor("XPSetKeyboardFocus");
    // Null is a request here, not a missing widget: whichever widget holds the focus gives it up.
    // It must be handled before WidgetFor, which would treat null as nothing to do.
    if (inWidget == nullptr) {
        host.widgets.LoseFocus(host.widgets.Focus());
        return nullptr;
    }
    // A junk widget changes nothing, and the answer is the widget that still has the focus.
    if (WidgetFor(host, inWidget, "XPSetKeyboardFocus") == nullptr) return host.widgets.Focus();
    return host.widgets.SetFocus(inWidget);
}

void XPLoseKeyboardFocus(XPWidgetID inWidget) {
    Host &host = HostFor("XPLoseKeyboardFocus");
    // Whether the widget holds the focus at all is not tested here; LoseFocus receives it either
    // way.
    if (WidgetFor(host, inWidget, "XPLoseKeyboardFocus") != nullptr) host.widgets.LoseFocus(inWidget);
}

XPWidgetID XPGetWidgetWithFocus(void) { return HostFor("XPGetWidgetWithFocus").widgets.Focus(); }

void XPAddWidgetCallback(XPWidgetID inWidget, XPWidgetFunc_t inNewCallback) {
    Host &host = HostFor("XPAddWidgetCallback");
    // The widget is checked before the callback, so a null widget with a null callback is ignored
    // without a fault.
    if (WidgetFor(host, inWidget, "XPAddWidgetCallback") == nullptr) return;
    if (inNewCallback == nullptr) {
        host.diagnostics.Fault("XPAddWidgetCallback: null callback");
        return;
    }
    host.widgets.AddCallback(inWidget, inNewCallback);
}

// An unknown class simply gives null here, whereas XPCreateWidget reports it as a fault.
XPWidgetFunc_t XPGetWidgetClassFunc(XPWidgetClass inWidgetClass) {
    HostFor("XPGetWidgetClassFunc");
    return StandardClassFunction(inWidgetClass);
}
