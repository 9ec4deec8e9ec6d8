#pragma once
// Shell state that other subsystems read: where the plug-in lives, which
// simulator it runs in, and which windows exist.
#include "XPLMMenus.h"

namespace tarnwick {

constexpr int PluginDirectorySize = 255;
constexpr int AircraftRefCount = 15;

// The host's system path followed by "Resources/plugins/Tarnwick/" with the
// host's own separator. Empty when the system path left no room for it.
extern char PluginDirectory[PluginDirectorySize];
// 1 when PluginDirectory holds a usable folder.
extern int PluginDirectoryUsable;
// The separator the host's system path ends with ('/' or '\\').
extern char DirectorySeparator;

extern int XPlaneVersion;
extern int WindowsCreated;
extern unsigned char PlaneReloaded;
extern unsigned char FlightDataVisible;
extern unsigned char EngineDataVisible;
extern float InitialAircraftValues[AircraftRefCount];
extern const float PlaybackRate;
extern XPLMMenuID PluginMenu;

}  // namespace tarnwick
