#pragma once
// The plug-in's lines in the simulator's log (Log.txt), where users and
// support look first. X-Plane 11 and later only: below, the plug-in has
// always kept the log to itself.

namespace tarnwick {

// Writes "Tarnwick: <text>" as one line.
void WriteLogLine(const char *text);
// The plug-in's version and the simulator's, at start.
void LogVersions();
// A dataref the plug-in needs and the simulator does not publish.
void LogMissingDataref(const char *name);
// An internal error that was caught before it reached the simulator.
void LogInternalError(const char *what);

}  // namespace tarnwick
