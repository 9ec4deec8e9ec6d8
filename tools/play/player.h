#pragma once
// Plays one flight file from the command line: reads and vets it, plays it
// in a simulated X-Plane folder of its own, writes the trace and the
// pictures, and prints the summary.
#include <cstddef>
#include <string>

#include "options.h"

namespace tarnwick::play {

enum ExitCode { kAllHeld = 0, kSomethingFailed = 1, kCannotPlay = 2, kInterrupted = 130 };

// The build's plug-in for this system, found beside the tool.
std::string DefaultPluginPath();

struct PlayOutcome {
    int exitCode;
    bool stopAll;  // the plug-in cannot be loaded or the user interrupted: no use going on
};

class OutputFolders;
// Plays options.flights[index]; its files go to its folder of `folders`.
PlayOutcome PlayFlightFile(const Options &options, std::size_t index, const std::string &pluginPath,
                           OutputFolders &folders);

}  // namespace tarnwick::play
