#pragma once
// --fly FILE --record: the simulated host flies FILE as the simulator's own
// flight (no overrides) at the chosen frame rate while the plug-in records
// it (Plugins > Tarnwick > Record, then Stop Recording); every recorded
// record is checked against the flown one at its time, and the recording
// is then played back through the plug-in like any flight.
#include <string>

#include "options.h"

namespace tarnwick::play {

// Returns the exit code (player.h).
int FlyAndRecord(const Options &options, const std::string &pluginPath);

}  // namespace tarnwick::play
