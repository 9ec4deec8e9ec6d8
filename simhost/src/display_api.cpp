// XPLMDisplay's modern windows and XPGetWidgetUnderlyingWindow over the
// host's desktop, and the driver's desktop, VR and window places.
#include <XPLMDisplay.h>
#include <XPLMPlugin.h>
#include <XPWidgets.h>

#include <stdexcept>
#include <string>

#include "host.h"

namespace simhost {
namespace {

constexpr const char *kVREnabled = "sim/graphics/VR/enabled";

// The host window of a call, or null (and a fault) for a handle the host did
// not give out or whose widget tree is gone.
HostWindow *WindowFor(Host &host, XPLMWindowID id, const char *function) {
    HostWindow *window = host.desktop.Find(id);
    // A window counts only while its root widget lives. One whose tree is gone falls through to
    // the fault below, although its entry may still be in the desktop.
    if (window != nullptr && host.widgets.Find(window->root) != nullptr) return window;
    if (id == nullptr) {
        host.diagnostics.Fault(std::string(function) + ": null window");
    } else {
        // Issued tells a handle that was once given out from one that never was, so the fault can
        // say whether the plug-in kept a window too long or passed something else.
        const bool stale = host.desktop.Issued(id);
        host.diagnostics.Fault(std::string(function) + ": " + (stale ? "destroyed window " : "junk window handle ") +
                               HandleText(id));
    }
    return nullptr;
}

// A host window stores no boxel rectangle of its own: the root widget's geometry is the window's,
// so the two cannot drift apart.
DesktopRect RootRect(Host &host, const HostWindow &window) {
    const Widget *root = host.widgets.Find(window.root);
    return root != nullptr ? DesktopRect{root->left, root->top, root->right, root->bottom} : DesktopRect{};
}

// The widget tree goes where the window goes.
void PlaceTree(Host &host, const HostWindow &window, const DesktopRect &to) {
    const Widget *root = host.widgets.Find(window.root);
    if (root == nullptr) return;
    // The offset is taken from the root's old corner, so the descendants move before the root gets
    // its new geometry; the other way round it would be zero. A root going from left 100, top 500
    // to left 150, top 450 shifts them by 50 and -50. They are moved but not resized, even when
    // the root's size changes.
    host.widgets.MoveDescendants(window.root, to.left - root->left, to.top - root->top);
    host.widgets.SetGeometry(window.root, to.left, to.top, to.right, to.bottom);
}

// The rectangle's size kept, centred on the area.
DesktopRect CentredOn(const DesktopRect &rect, const DesktopRect &area) {
    // Height is top minus bottom because y points up. A window of 200 by 100 on a monitor of {0,
    // 768, 1024, 0} gets left 412 and top 768 - 334 = 434, so the result is {412, 434, 612, 334}.
    // A window larger than the area sticks out on both sides.
    const int width = rect.right - rect.left, height = rect.top - rect.bottom;
    const int left = area.left + (area.right - area.left - width) / 2;
    const int top = area.top - (area.top - area.bottom - height) / 2;
    return {left, top, left + width, top - height};
}

// -1 stands for the main monitor, which Desktop::Monitor falls back to. The sign is checked before
// the cast, as a negative index would turn into a huge unsigned one.
bool ValidMonitor(const Host &host, int monitor) {
    return monitor == -1 || (monitor >= 0 && static_cast<std::size_t>(monitor) < host.desktop.Monitors().size());
}

// The caller has already checked the monitor index. Placement happens here at once, and
// window.mode is changed last, so the pop-out case can still see the previous mode.
void SetMode(Host &host, HostWindow &window, XPLMWindowPositioningMode mode, int monitor) {
    const DesktopRect boxels = RootRect(host, window);
    switch (mode) {
    case xplm_WindowPositionFree: break;
    case xplm_WindowCenterOnMonitor: PlaceTree(host, window, CentredOn(boxels, host.desktop.Monitor(monitor))); break;
    case xplm_WindowFullScreenOnMonitor: PlaceTree(host, window, host.desktop.Monitor(monitor)); break;
    case xplm_WindowFullScreenOnAllMonitors: PlaceTree(host, window, host.desktop.Bounds()); break;
    // Asking again for a window already popped out leaves its system rectangle alone, so a
    // position the user or the plug-in gave it since is kept.
    case xplm_WindowPopOut:
        // A window popping out opens its system window where it was.
        if (window.mode != xplm_WindowPopOut) window.os = host.desktop.ToPixels(boxels);
        break;
    // The mode is accepted with VR off too; the window then shows nowhere until VR is turned on.
    case xplm_WindowVR: break;
    default:
        // An unknown mode returns before the assignment below, so the window keeps its mode and
        // place.
        host.diagnostics.Fault("XPLMSetWindowPositioningMode: no positioning mode " + std::to_string(mode));
        return;
    }
    // Centring and filling the screen are done once and then stored as free positioning, so a
    // later change of monitors does not move the window again. Free, popped out and VR are stored
    // as they are.
    window.mode = mode == xplm_WindowCenterOnMonitor || mode == xplm_WindowFullScreenOnMonitor ||
                          mode == xplm_WindowFullScreenOnAllMonitors
                      ? xplm_WindowPositionFree
                      : mode;
}

// Each output pointer may be null, so a caller can ask for just the edges it wants.
void Fill(const DesktopRect &rect, int *left, int *top, int *right, int *bottom) {
    if (left != nullptr) *left = rect.left;
    if (top != nullptr) *top = rect.top;
    if (right != nullptr) *right = rect.right;
    if (bottom != nullptr) *bottom = rect.bottom;
}

// Misuse by the driver throws, whereas a plug-in's bad handle is recorded as a fault by WindowFor.
// Legacy roots fail here too, having no host window.
HostWindow &DriverWindow(XPWidgetID root, const char *function) {
    Host &host = TheHost();
    HostWindow *window = host.desktop.Find(host.desktop.WindowOf(root));
    if (window == nullptr || host.widgets.Find(root) == nullptr)
        throw std::invalid_argument(std::string(function) + ": not a live root widget with a host window");
    return *window;
}

}  // namespace

// A root widget made while the feature is on gets its host window.
void AdoptModernWindow(Host &host, XPWidgetID root) {
    // With the feature off nothing is added, and WindowOf then gives null for this root, which
    // marks it as legacy. The choice is made when the root is made; turning the feature on later
    // does not convert it.
    if (host.features.Enabled(kNativeWidgetWindows)) host.desktop.Add(root);
}

void SetDesktop(const std::vector<DesktopRect> &monitors, double interfaceScale) {
    Host &host = TheHost();
    host.desktop.Set(monitors, interfaceScale);
    // The dataref gets the scale read back from the desktop, not the argument, as Set limits it to
    // 1 to 2: asking for 3 publishes 2. A store without the dataref is left as it is.
    if (XPLMDataRef scale = host.datarefs.Find("sim/graphics/misc/user_interface_scale"))
        host.datarefs.ByHandle(scale)->StoreScalar(host.desktop.Scale());
}

std::vector<DesktopRect> Monitors() { return TheHost().desktop.Monitors(); }
DesktopRect DesktopBounds() { return TheHost().desktop.Bounds(); }
double InterfaceScale() { return TheHost().desktop.Scale(); }

void SetVREnabled(bool on) {
    Host &host = TheHost();
    // Setting the state it already has sends no message, so plug-ins hear of real changes only.
    if (host.desktop.InVR() == on) return;
    // The state and the dataref change before the message is sent, so a plug-in that reads either
    // while handling it finds the new value.
    host.desktop.SetVR(on);
    if (XPLMDataRef enabled = host.datarefs.Find(kVREnabled)) host.datarefs.ByHandle(enabled)->StoreScalar(on ? 1 : 0);
    SendPluginMessage(XPLM_PLUGIN_XPLANE, on ? XPLM_MSG_ENTERED_VR : XPLM_MSG_EXITING_VR, nullptr);
}

bool VREnabled() { return TheHost().desktop.InVR(); }

WindowPlace PlaceOfWindow(XPWidgetID root) { return TheHost().desktop.PlaceOf(root); }

bool HasHostWindow(XPWidgetID root) {
    Host &host = TheHost();
    // Both parts are needed: the widget must still be alive, and a live legacy widget has no host
    // window.
    return host.widgets.Find(root) != nullptr && host.desktop.WindowOf(root) != nullptr;
}

DesktopRect PoppedOutGeometry(XPWidgetID root) {
    const HostWindow &window = DriverWindow(root, "PoppedOutGeometry");
    if (window.mode != xplm_WindowPopOut)
        throw std::invalid_argument("PoppedOutGeometry: the window is not popped out");
    return window.os;
}

// Moves the widget tree in boxels whatever the window's mode. The system rectangle of a popped-out
// window is not touched.
void MoveWindow(XPWidgetID root, const DesktopRect &boxels) {
    HostWindow &window = DriverWindow(root, "MoveWindow");
    PlaceTree(TheHost(), window, boxels);
}

void MovePoppedOutWindow(XPWidgetID root, const DesktopRect &pixels) {
    HostWindow &window = DriverWindow(root, "MovePoppedOutWindow");
    if (window.mode != xplm_WindowPopOut)
        throw std::invalid_argument("MovePoppedOutWindow: the window is not popped out");
    // Only the system rectangle changes; the widgets keep their boxel geometry, so resizing the
    // system window does not lay the tree out again.
    window.os = pixels;
}

}  // namespace simhost

using namespace simhost;

XPLMWindowID XPGetWidgetUnderlyingWindow(XPWidgetID inWidget) {
    Host &host = HostFor("XPGetWidgetUnderlyingWindow");
    if (host.widgets.Find(inWidget) == nullptr) {
        // A null widget quietly gives a null window; only a non-null handle without a live widget
        // is a fault.
        if (inWidget != nullptr)
            host.diagnostics.Fault("XPGetWidgetUnderlyingWindow: no live widget " + HandleText(inWidget));
        return nullptr;
    }
    // Any widget of a tree leads to its root's window. The result is null for a legacy tree, with
    // no fault.
    return host.desktop.WindowOf(host.widgets.RootOf(inWidget));
}

void XPLMGetScreenBoundsGlobal(int *outLeft, int *outTop, int *outRight, int *outBottom) {
    Host &host = HostFor("XPLMGetScreenBoundsGlobal");
    Fill(host.desktop.Bounds(), outLeft, outTop, outRight, outBottom);
}

void XPLMGetAllMonitorBoundsGlobal(XPLMReceiveMonitorBoundsGlobal_f inMonitorBoundsCallback, void *inRefcon) {
    Host &host = HostFor("XPLMGetAllMonitorBoundsGlobal");
    if (inMonitorBoundsCallback == nullptr) return;
    // The list is copied because the callback is foreign code: if it led to a change of the
    // desktop, a reference into the live list could dangle in mid-loop.
    const std::vector<DesktopRect> monitors = host.desktop.Monitors();
    for (std::size_t i = 0; i < monitors.size(); ++i)
        inMonitorBoundsCallback(static_cast<int>(i), monitors[i].left, monitors[i].top, monitors[i].right,
                                monitors[i].bottom, inRefcon);
}

void XPLMGetAllMonitorBoundsOS(XPLMReceiveMonitorBoundsOS_f inMonitorBoundsCallback, void *inRefcon) {
    Host &host = HostFor("XPLMGetAllMonitorBoundsOS");
    if (inMonitorBoundsCallback == nullptr) return;
    // Only the count is fixed here; each rectangle is fetched afresh. Should the list shrink
    // during a callback, the remaining indices give the main monitor rather than reading past the
    // end.
    const std::size_t count = host.desktop.Monitors().size();
    for (std::size_t i = 0; i < count; ++i) {
        const DesktopRect pixels = host.desktop.MonitorPixels(static_cast<int>(i));
        inMonitorBoundsCallback(static_cast<int>(i), pixels.left, pixels.top, pixels.right, pixels.bottom, inRefcon);
    }
}

void XPLMGetWindowGeometry(XPLMWindowID inWindowID, int *outLeft, int *outTop, int *outRight, int *outBottom) {
    Host &host = HostFor("XPLMGetWindowGeometry");
    const HostWindow *window = WindowFor(host, inWindowID, "XPLMGetWindowGeometry");
    // After a fault the outputs are set to zero, so the caller is not left with uninitialised
    // values.
    Fill(window != nullptr ? RootRect(host, *window) : DesktopRect{}, outLeft, outTop, outRight, outBottom);
}

void XPLMSetWindowGeometry(XPLMWindowID inWindowID, int inLeft, int inTop, int inRight, int inBottom) {
    Host &host = HostFor("XPLMSetWindowGeometry");
    // The phase check comes before the handle is looked up, so it runs for bad handles as well.
    CheckWindowWorkPhase(host, "XPLMSetWindowGeometry");
    const HostWindow *window = WindowFor(host, inWindowID, "XPLMSetWindowGeometry");
    // The rectangle is used as given, with no check that its edges are in order. The window's mode
    // stays as it was.
    if (window != nullptr) PlaceTree(host, *window, {inLeft, inTop, inRight, inBottom});
}

void XPLMGetWindowGeometryOS(XPLMWindowID inWindowID, int *outLeft, int *outTop, int *outRight, int *outBottom) {
    Host &host = HostFor("XPLMGetWindowGeometryOS");
    const HostWindow *window = WindowFor(host, inWindowID, "XPLMGetWindowGeometryOS");
    // A window that is not popped out gives zeros without a fault; only a bad handle is reported.
    const bool poppedOut = window != nullptr && window->mode == xplm_WindowPopOut;
    Fill(poppedOut ? window->os : DesktopRect{}, outLeft, outTop, outRight, outBottom);
}

void XPLMSetWindowGeometryOS(XPLMWindowID inWindowID, int inLeft, int inTop, int inRight, int inBottom) {
    Host &host = HostFor("XPLMSetWindowGeometryOS");
    CheckWindowWorkPhase(host, "XPLMSetWindowGeometryOS");
    HostWindow *window = WindowFor(host, inWindowID, "XPLMSetWindowGeometryOS");
    if (window == nullptr) return;
    // Only a popped-out window has a place in the system's pixels.
    if (window->mode == xplm_WindowPopOut) window->os = {inLeft, inTop, inRight, inBottom};
}

void XPLMSetWindowPositioningMode(XPLMWindowID inWindowID, XPLMWindowPositioningMode inPositioningMode,
                                  int inMonitorIndex) {
    Host &host = HostFor("XPLMSetWindowPositioningMode");
    CheckWindowWorkPhase(host, "XPLMSetWindowPositioningMode");
    HostWindow *window = WindowFor(host, inWindowID, "XPLMSetWindowPositioningMode");
    if (window == nullptr) return;
    // The index is checked for every mode, including those that use no monitor: free positioning
    // with index 5 on a single monitor is a fault and changes nothing. Callers of such modes can
    // pass -1.
    if (!ValidMonitor(host, inMonitorIndex)) {
        host.diagnostics.Fault("XPLMSetWindowPositioningMode: no monitor " + std::to_string(inMonitorIndex));
        return;
    }
    SetMode(host, *window, inPositioningMode, inMonitorIndex);
}

int XPLMWindowIsPoppedOut(XPLMWindowID inWindowID) {
    Host &host = HostFor("XPLMWindowIsPoppedOut");
    const HostWindow *window = WindowFor(host, inWindowID, "XPLMWindowIsPoppedOut");
    // A bad handle records a fault and answers 0, the same answer as for a window inside the
    // simulator.
    return window != nullptr && window->mode == xplm_WindowPopOut ? 1 : 0;
}

int XPLMWindowIsInVR(XPLMWindowID inWindowID) {
    Host &host = HostFor("XPLMWindowIsInVR");
    const HostWindow *window = WindowFor(host, inWindowID, "XPLMWindowIsInVR");
    // The mode alone is not enough. A window in VR mode answers 0 while VR is off but keeps its
    // mode, so it answers 1 again once VR returns.
    return window != nullptr && window->mode == xplm_WindowVR && host.desktop.InVR() ? 1 : 0;
}
