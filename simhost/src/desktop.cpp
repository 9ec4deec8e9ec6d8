/*
 * Keeps the monitors, the interface scale and the VR state, and maps root widgets to their host
 * windows. The window table owns the windows, while a second map finds a window's handle by its
 * root; Add and Forget change both together. A root without an entry is a legacy window. The
 * monitor list is never empty, which the calls to front() rely on.
 */
#include "desktop.h"

#include <algorithm>
#include <cmath>

namespace simhost {
namespace {

constexpr DesktopRect kDefaultMonitor{0, 768, 1024, 0};

// Rounds to the nearest pixel, halves away from zero: 3 boxels at 1.5 give 5, and -3 give -5.
int Scaled(int boxels, double scale) { return static_cast<int>(std::lround(boxels * scale)); }

}  // namespace

Desktop::Desktop() : monitors_{kDefaultMonitor}, windows_(0x3d170000) {}

void Desktop::Set(const std::vector<DesktopRect> &monitors, double scale) {
    // An empty list keeps the monitors already set, so there is always a main one.
    if (!monitors.empty()) monitors_ = monitors;
    // NaN and infinity become 1 before clamping, since clamp would pass NaN through.
    scale_ = std::isfinite(scale) ? std::clamp(scale, 1.0, 2.0) : 1.0;
}

// With y upward the top is the largest value and the bottom the smallest. {0, 768, 1024, 0} and
// {-800, 600, 0, 0} together give {-800, 768, 1024, 0}.
DesktopRect Desktop::Bounds() const {
    DesktopRect all = monitors_.front();
    for (const DesktopRect &monitor : monitors_) {
        all.left = std::min(all.left, monitor.left);
        all.top = std::max(all.top, monitor.top);
        all.right = std::max(all.right, monitor.right);
        all.bottom = std::min(all.bottom, monitor.bottom);
    }
    return all;
}

DesktopRect Desktop::Monitor(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= monitors_.size()) return monitors_.front();
    return monitors_[static_cast<std::size_t>(index)];
}

DesktopRect Desktop::MonitorPixels(int index) const { return ToPixels(Monitor(index)); }

DesktopRect Desktop::ToPixels(const DesktopRect &boxels) const {
    return {Scaled(boxels.left, scale_), Scaled(boxels.top, scale_), Scaled(boxels.right, scale_),
            Scaled(boxels.bottom, scale_)};
}

XPLMWindowID Desktop::Add(XPWidgetID root) {
    auto window = std::make_unique<HostWindow>();
    window->root = root;
    XPLMWindowID id = windows_.Add(std::move(window));
    byRoot_[root] = id;
    return id;
}

XPLMWindowID Desktop::WindowOf(XPWidgetID root) const {
    const auto found = byRoot_.find(root);
    return found != byRoot_.end() ? found->second : nullptr;
}

void Desktop::Forget(XPWidgetID root) {
    const auto found = byRoot_.find(root);
    if (found == byRoot_.end()) return;
    // The handle is read from the map entry, so the window goes before the entry is erased.
    windows_.Remove(found->second);
    byRoot_.erase(found);
}

WindowPlace Desktop::PlaceOf(XPWidgetID root) const {
    const HostWindow *window = Find(WindowOf(root));
    // Legacy windows are drawn in the main window only: not in VR.
    if (window == nullptr) return vr_ ? WindowPlace::Nowhere : WindowPlace::Simulator;
    switch (window->mode) {
    case xplm_WindowPopOut: return WindowPlace::PoppedOut;
    case xplm_WindowVR: return vr_ ? WindowPlace::VR : WindowPlace::Nowhere;
    default: return vr_ ? WindowPlace::Nowhere : WindowPlace::Simulator;
    }
}

}  // namespace simhost
