#pragma once
// Facts about the host that the other modules read: where the plug-in lives,
// which simulator it runs in, and the aircraft's own control limits.
#include "host/dataref_catalogue.h"

namespace tarnwick {

// The plug-in's own folder, ending with the host's separator: from X-Plane
// 11 on the folder of its binary (above the binary's platform folder such as
// "64"), below it the host's system path followed by
// "Resources/plugins/<product>/"; empty when the path left no room for it.
const char *PluginDirectory();
// True when PluginDirectory() holds a usable folder.
bool IsPluginDirectoryUsable();
// The simulator's version as the host reports it (for example 11550 for 11.55).
int SimulatorVersion();
// X-Plane 11 and later (version 11000 and above): playback runs in real time
// every frame after the flight model, smoothly between the records, and
// writes only what that simulator lets plug-ins write, with the overrides
// that make it hold. Below, the plug-in keeps the behaviour it always had.
bool IsXPlane11OrLater();
// X-Plane 12 and later: the successors of the datarefs 12 replaced.
bool IsXPlane12OrLater();
// One aircraft dataref (AircraftRef) as read when the windows were built
// last, in the dataref's own unit (degrees for the control limits).
float InitialAircraftValue(int ref);
// The aircraft's flap detents and spoiler travel as read when the windows
// were built last (X-Plane 11 and later; none below): the number of detents
// beyond up, the flap angle of detent k (0 up), and the spoilers' travel up,
// all in the datarefs' own units (degrees).
int InitialFlapDetentCount();
float InitialFlapDetentAngle(int detent);
float InitialSpoilerTravel();

// Builds PluginDirectory() from the host's system path.
void BuildPluginDirectory();
// Reads SimulatorVersion() from the host.
void ReadSimulatorVersion();
// Reads the aircraft datarefs (15 host calls; from X-Plane 11 on 3 more for
// the flap detents and the spoiler travel).
void ReadInitialAircraftValues();

}  // namespace tarnwick
