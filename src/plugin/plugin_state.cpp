/*
 * Defines the shell's shared globals once, with their starting values.
 */
#include "plugin/plugin_state.h"

namespace tarnwick {

char PluginDirectory[PluginDirectorySize];
int PluginDirectoryUsable = 0;
char DirectorySeparator = '/';
int XPlaneVersion = 0;
int WindowsCreated = 0;
unsigned char PlaneReloaded = 0;
unsigned char FlightDataVisible = 0;
unsigned char EngineDataVisible = 0;
float InitialAircraftValues[AircraftRefCount];
// Other files can link to this only because the header declares it extern.
const float PlaybackRate = 25.0f;
XPLMMenuID PluginMenu = nullptr;

}  // namespace tarnwick
