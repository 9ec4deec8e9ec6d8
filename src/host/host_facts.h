#pragma once
// Facts about the host that the other modules read: where the plug-in lives,
// which simulator it runs in, and the aircraft's own control limits.
#include "host/dataref_catalogue.h"

namespace tarnwick {

constexpr int PluginDirectorySize = 255;

// The host's system path followed by "Resources/plugins/<product>/" with the
// host's own separator. Empty when the system path left no room for it.
extern char PluginDirectory[PluginDirectorySize];
// 1 when PluginDirectory holds a usable folder.
extern int PluginDirectoryUsable;
// The separator the host's system path ends with ('/' or '\\').
extern char DirectorySeparator;

extern int XPlaneVersion;
// The aircraft datarefs as they were when the windows were built.
extern float InitialAircraftValues[AircraftRefCount];

// Builds PluginDirectory from the host's system path.
void BuildPluginDirectory();
// Reads XPlaneVersion from the host.
void ReadSimulatorVersion();
// Reads InitialAircraftValues from the aircraft datarefs.
void ReadInitialAircraftValues();

}  // namespace tarnwick
