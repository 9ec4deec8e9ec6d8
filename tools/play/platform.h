#pragma once
// The few things the tool asks of the operating system beyond the standard
// library, in one place.

namespace tarnwick::play {

// Ctrl-C, SIGTERM and SIGHUP (a closed terminal) set a flag the tool looks
// at, so that it stops cleanly and removes its temporary files and folder; a
// second signal removes them at once and ends the tool.
void WatchForInterrupt();
bool Interrupted();
// After the cleanup: ends the tool by the signal that interrupted it.
[[noreturn]] void EndAsInterrupted();

}  // namespace tarnwick::play
