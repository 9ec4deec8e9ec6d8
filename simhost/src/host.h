#pragma once
// The one simulated host of the process: everything the C ABI and the driver
// work on.
#include <string>

#include "canvas.h"
#include "dataref_store.h"
#include "desktop.h"
#include "diagnostics.h"
#include "plugin_features.h"
#include "flight_loops.h"
#include "menus.h"
#include "plugin_slot.h"
#include "simulator_clock.h"
#include "simulator_model.h"
#include "widget_tree.h"

namespace simhost {

// The system's directory separator, which ends the system path the host
// reports: '\\' on Windows, '/' elsewhere.
#if defined(_WIN32)
constexpr char DirectorySeparator = '\\';
#else
constexpr char DirectorySeparator = '/';
#endif

// The path as a folder: ending with a separator (the system's own when it
// had none).
std::string AsFolderPath(std::string path);

struct HostFacts {
    std::string systemPath;
    int xplaneVersion = 10510;
    int xplmVersion = 210;
    void *latRefHandle = nullptr, *lonRefHandle = nullptr;  // of the local frame's reference point
};

struct Host {
    explicit Host(Profile profile = Profile::Legacy, int framesPerSecond = kDefaultFramesPerSecond);
    // The X-Plane profiles: published types, read-only datarefs, frames, the model.
    bool Strict() const { return profile != Profile::Legacy; }

    Profile profile;
    Diagnostics diagnostics;
    HostFacts facts;
    DatarefStore datarefs;
    SimulatorClock clock;
    SimulatorModel model;
    Features features;
    MenuTree menus;
    FlightLoopScheduler flightLoops;
    WidgetTree widgets;
    Desktop desktop;
    Canvas canvas;
    PluginSlot plugin;
};

// The host of the process, made on first use.
extern Host *CurrentHost;
Host &MakeHost();
inline Host &TheHost() { return CurrentHost != nullptr ? *CurrentHost : MakeHost(); }

// Who the host names in its log lines: the loaded plug-in's name, or its file.
std::string PluginNameForLog(const Host &host);

// For functions of the C ABI: records the call and returns the host.
Host &HostFor(const char *function);

// The after-flight-model phase is for correcting the flight model: making,
// destroying or moving a window there is a fault.
void CheckWindowWorkPhase(Host &host, const char *function);

}  // namespace simhost
