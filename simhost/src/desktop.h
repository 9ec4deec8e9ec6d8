#pragma once
// The simulator's desktop for modern windows: its monitors in global boxels
// (y upward, may be negative), the user's interface scale, VR, and the host
// window under each widget tree a plug-in made with
// XPLM_USE_NATIVE_WIDGET_WINDOWS on. Legacy widget windows have none: they
// are drawn in the simulator's main window in its pixels.
#include <XPLMDisplay.h>
#include <XPWidgetDefs.h>

#include <map>
#include <vector>

#include "handle_table.h"
#include "simhost/driver.h"

namespace simhost {

struct HostWindow {
    XPWidgetID root = nullptr;
    XPLMWindowPositioningMode mode = xplm_WindowPositionFree;
    // Popped out: the system window's place in the system's pixels.
    DesktopRect os{};
};

class Desktop {
public:
    Desktop();

    const std::vector<DesktopRect> &Monitors() const { return monitors_; }
    double Scale() const { return scale_; }
    bool InVR() const { return vr_; }
    void Set(const std::vector<DesktopRect> &monitors, double scale);
    void SetVR(bool on) { vr_ = on; }

    // Every monitor together, in boxels.
    DesktopRect Bounds() const;
    // A monitor (-1 or out of range: the main one) in boxels, and in the system's pixels.
    DesktopRect Monitor(int index) const;
    DesktopRect MonitorPixels(int index) const;
    // Boxels of the desktop as the system's pixels, and back.
    DesktopRect ToPixels(const DesktopRect &boxels) const;

    XPLMWindowID Add(XPWidgetID root);
    HostWindow *Find(XPLMWindowID window) const { return windows_.Find(window); }
    bool Issued(XPLMWindowID window) const { return windows_.Issued(window); }
    // The host window under a root widget, or null (a legacy window).
    XPLMWindowID WindowOf(XPWidgetID root) const;
    void Forget(XPWidgetID root);
    // Where a root window shows: legacy windows are always in the simulator.
    WindowPlace PlaceOf(XPWidgetID root) const;

private:
    std::vector<DesktopRect> monitors_;
    double scale_ = 1.0;
    bool vr_ = false;
    HandleTable<HostWindow> windows_;
    std::map<XPWidgetID, XPLMWindowID> byRoot_;
};

struct Host;
// The place the simulator's screen shows: its own windows, or in VR the headset's.
WindowPlace ScreenPlace();
// Gives a root widget just made its host window when the plug-in has modern windows.
void AdoptModernWindow(Host &host, XPWidgetID root);

}  // namespace simhost
