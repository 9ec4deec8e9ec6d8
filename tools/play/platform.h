#pragma once
// The few things the tool asks of the operating system beyond the standard
// library, in one place.
#include <filesystem>

namespace tarnwick_play {

// Whether standard error is a terminal (progress bar) or a pipe or file (lines).
bool StandardErrorIsTerminal();
// The running program's own file, or an empty path when it cannot be told.
std::filesystem::path ProgramPath();
// Ctrl-C sets a flag the playing loop looks at, so the tool stops cleanly and
// removes its temporary folder.
void WatchForInterrupt();
bool Interrupted();

}  // namespace tarnwick_play
