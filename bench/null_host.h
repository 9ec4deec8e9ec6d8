#pragma once
// A host whose calls cost next to nothing (null_host.cpp), for benchmarks and
// fuzzers that drive the plug-in's own code.

// Called with every float and double the plug-in writes into a dataref, when
// set; null by default.
extern void (*NullHostNumberWritten)(double value);

// Starts the plug-in as the host does and builds its windows as Run does.
void StartPluginInNullHost();
