#include "ui/window_places.h"

#include <XPLMDataAccess.h>
#include <XPLMDisplay.h>
#include <XPLMPlugin.h>
#include <XPWidgets.h>

#include <algorithm>

#include "host/host_facts.h"

namespace tarnwick {

namespace {

constexpr const char *ModernWindowsFeature = "XPLM_USE_NATIVE_WIDGET_WINDOWS";
constexpr const char *VREnabledName = "sim/graphics/VR/enabled";
constexpr int MainMonitor = -1;
// The fixed places were laid out on a screen this many units high: a window
// that moves to another monitor keeps its distance from the top left.
constexpr int FixedScreenHeight = 768;
constexpr int MostMonitors = 16;

bool Modern = false;
bool InVR = false;
WindowMemories Memories;
// The control window and the data windows while they exist.
XPWidgetID Kept[RememberedWindowCount] = {};
XPLMDataRef VREnabledRef = nullptr;
bool VREnabledLookedUp = false;

int RememberedIndex(PluginWindow which) {
    switch (which) {
    case PluginWindow::Control: return static_cast<int>(RememberedWindow::Control);
    case PluginWindow::FlightData: return static_cast<int>(RememberedWindow::FlightData);
    case PluginWindow::EngineData: return static_cast<int>(RememberedWindow::EngineData);
    case PluginWindow::FileDialog:
    case PluginWindow::MessageDialog: break;
    }
    return -1;
}

// Dialogs go where the control window goes.
bool PoppedOutFor(PluginWindow which) {
    const int index = RememberedIndex(which);
    return Memories[index >= 0 ? index : static_cast<int>(RememberedWindow::Control)].PoppedOut;
}

WindowRect GlobalDesktop() {
    WindowRect desktop;
    XPLMGetScreenBoundsGlobal(&desktop.Left, &desktop.Top, &desktop.Right, &desktop.Bottom);
    return desktop;
}

struct MonitorList {
    WindowRect Bounds[MostMonitors];
    int Count = 0;
};

void AddMonitor(int, int left, int top, int right, int bottom, void *refcon) {
    auto *list = static_cast<MonitorList *>(refcon);
    if (list->Count < MostMonitors) list->Bounds[list->Count++] = {left, top, right, bottom};
}

// The first monitor the simulator names is its main one.
WindowRect MainMonitorBounds() {
    MonitorList monitors;
    XPLMGetAllMonitorBoundsGlobal(AddMonitor, &monitors);
    return monitors.Count > 0 && !monitors.Bounds[0].IsEmpty() ? monitors.Bounds[0] : GlobalDesktop();
}

bool Contains(const WindowRect &area, const WindowRect &rect) {
    return rect.Left >= area.Left && rect.Right <= area.Right && rect.Top <= area.Top && rect.Bottom >= area.Bottom;
}

// The rectangle moved to lie inside the area. The windows' layouts do not
// shrink: one larger than the area keeps its size at the area's top left.
WindowRect FitInside(const WindowRect &rect, const WindowRect &area) {
    if (area.IsEmpty()) return rect;
    const int width = rect.Width(), height = rect.Height();
    const int left = std::max(area.Left, std::min(rect.Left, area.Right - width));
    const int top = std::min(area.Top, std::max(rect.Top, area.Bottom + height));
    return {left, top, left + width, top - height};
}

// A popped-out window inside the system monitor that holds its centre, else the first.
WindowRect FitOnSystemMonitors(const WindowRect &rect) {
    MonitorList monitors;
    XPLMGetAllMonitorBoundsOS(AddMonitor, &monitors);
    if (monitors.Count == 0) return rect;
    const int x = rect.Left + rect.Width() / 2, y = rect.Bottom + rect.Height() / 2;
    for (int i = 0; i < monitors.Count; ++i) {
        const WindowRect &monitor = monitors.Bounds[i];
        if (x >= monitor.Left && x < monitor.Right && y > monitor.Bottom && y <= monitor.Top)
            return FitInside(rect, monitor);
    }
    return FitInside(rect, monitors.Bounds[0]);
}

// The remembered place with the window's own size at least, inside the desktop.
WindowRect RememberedPlace(const WindowRect &remembered, const WindowRect &fixedPlace, const WindowRect &desktop) {
    const int width = std::max(remembered.Width(), fixedPlace.Width());
    const int height = std::max(remembered.Height(), fixedPlace.Height());
    return FitInside({remembered.Left, remembered.Top, remembered.Left + width, remembered.Top - height}, desktop);
}

XPLMWindowID WindowUnder(XPWidgetID widget) {
    return Modern && widget != nullptr ? XPGetWidgetUnderlyingWindow(widget) : nullptr;
}

void PlaceInSimulator(XPLMWindowID window) {
    XPLMSetWindowPositioningMode(window, xplm_WindowPositionFree, MainMonitor);
    WindowRect now;
    XPLMGetWindowGeometry(window, &now.Left, &now.Top, &now.Right, &now.Bottom);
    const WindowRect inside = FitInside(now, GlobalDesktop());
    if (inside.Left != now.Left || inside.Top != now.Top || inside.Right != now.Right || inside.Bottom != now.Bottom)
        XPLMSetWindowGeometry(window, inside.Left, inside.Top, inside.Right, inside.Bottom);
}

void PopOut(PluginWindow which, XPLMWindowID window) {
    if (XPLMWindowIsPoppedOut(window) != 0) return;
    XPLMSetWindowPositioningMode(window, xplm_WindowPopOut, MainMonitor);
    const int index = RememberedIndex(which);
    if (index < 0 || Memories[index].OnSystem.IsEmpty()) return;
    const WindowRect place = FitOnSystemMonitors(Memories[index].OnSystem);
    XPLMSetWindowGeometryOS(window, place.Left, place.Top, place.Right, place.Bottom);
}

// A shown window goes where it belongs now; a hidden one when it is shown.
void PlaceWindow(PluginWindow which, XPWidgetID widget) {
    const XPLMWindowID window = WindowUnder(widget);
    if (window == nullptr || XPIsWidgetVisible(widget) == 0) return;
    if (InVR)
        XPLMSetWindowPositioningMode(window, xplm_WindowVR, MainMonitor);
    else if (PoppedOutFor(which))
        PopOut(which, window);
    else
        PlaceInSimulator(window);
}

void PlaceKeptWindows() {
    for (int i = 0; i < RememberedWindowCount; ++i)
        if (Kept[i] != nullptr) PlaceWindow(static_cast<PluginWindow>(i), Kept[i]);
}

// Where a kept window is now. In VR nothing is noted: the window comes back
// from there to where it was. A hidden window keeps its remembered mode.
void NotePlace(int index) {
    const XPLMWindowID window = WindowUnder(Kept[index]);
    if (window == nullptr || XPLMWindowIsInVR(window) != 0) return;
    WindowMemory &memory = Memories[index];
    memory.Known = true;
    if (XPLMWindowIsPoppedOut(window) != 0) {
        memory.PoppedOut = true;
        XPLMGetWindowGeometryOS(window, &memory.OnSystem.Left, &memory.OnSystem.Top, &memory.OnSystem.Right,
                                &memory.OnSystem.Bottom);
        return;
    }
    XPLMGetWindowGeometry(window, &memory.InSimulator.Left, &memory.InSimulator.Top, &memory.InSimulator.Right,
                          &memory.InSimulator.Bottom);
    if (XPIsWidgetVisible(Kept[index]) != 0) memory.PoppedOut = false;
}

void NoteKeptPlaces() {
    for (int i = 0; i < RememberedWindowCount; ++i)
        if (Kept[i] != nullptr) NotePlace(i);
}

void ChoosePoppedOut(bool poppedOut) {
    if (!Modern) return;
    NoteKeptPlaces();
    for (WindowMemory &memory : Memories) {
        memory.Known = true;
        memory.PoppedOut = poppedOut;
    }
    // In VR the choice takes effect when the user comes back.
    if (!InVR) PlaceKeptWindows();
}

void SwitchVR(bool on) {
    if (!Modern || InVR == on) return;
    if (on) NoteKeptPlaces();
    InVR = on;
    PlaceKeptWindows();
}

}  // namespace

void StartWindowPlaces() {
    Modern = false;
    InVR = false;
    if (!IsXPlane11OrLater() || XPLMHasFeature(ModernWindowsFeature) == 0) return;
    XPLMEnableFeature(ModernWindowsFeature, 1);
    Modern = XPLMIsFeatureEnabled(ModernWindowsFeature) != 0;
    if (Modern) ReadWindowPreferences(Memories);
}

bool AreWindowsModern() { return Modern; }

WindowRect OpeningPlace(PluginWindow which, const WindowRect &fixedPlace) {
    if (!Modern) return fixedPlace;
    const WindowRect desktop = GlobalDesktop();
    const int index = RememberedIndex(which);
    if (index >= 0 && Memories[index].Known && !Memories[index].InSimulator.IsEmpty())
        return RememberedPlace(Memories[index].InSimulator, fixedPlace, desktop);
    if (Contains(desktop, fixedPlace)) return fixedPlace;
    const WindowRect monitor = MainMonitorBounds();
    const int left = monitor.Left + fixedPlace.Left;
    const int top = monitor.Top - (FixedScreenHeight - fixedPlace.Top);
    return FitInside({left, top, left + fixedPlace.Width(), top - fixedPlace.Height()}, desktop);
}

void AdoptWindow(PluginWindow which, XPWidgetID window) {
    const int index = RememberedIndex(which);
    if (index >= 0) Kept[index] = window;
    PlaceWindow(which, window);
}

void WindowShown(PluginWindow which) {
    const int index = RememberedIndex(which);
    if (index >= 0 && Kept[index] != nullptr) PlaceWindow(which, Kept[index]);
}

void ReleaseWindow(PluginWindow which) {
    const int index = RememberedIndex(which);
    if (index < 0 || Kept[index] == nullptr) return;
    NotePlace(index);
    Kept[index] = nullptr;
}

void SaveWindowPlaces() {
    if (!Modern) return;
    NoteKeptPlaces();
    WriteWindowPreferences(Memories);
}

void PopOutWindows() { ChoosePoppedOut(true); }

void BringWindowsIntoSimulator() { ChoosePoppedOut(false); }

void EnterVR() { SwitchVR(true); }

void LeaveVR() { SwitchVR(false); }

// Where the simulator publishes whether VR is on, Run follows it: the
// messages may have come while the plug-in was disabled.
void FollowVRAtRun() {
    if (!Modern) return;
    if (!VREnabledLookedUp) {
        VREnabledRef = XPLMFindDataRef(VREnabledName);
        VREnabledLookedUp = true;
    }
    if (VREnabledRef != nullptr) SwitchVR(XPLMGetDatai(VREnabledRef) != 0);
}

}  // namespace tarnwick
