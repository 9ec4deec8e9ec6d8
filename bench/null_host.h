#pragma once
// A host whose calls cost next to nothing (null_host.cpp), for benchmarks and
// fuzzers that drive the plug-in's own code.

// Called with every float and double the plug-in writes into a dataref, when
// set; null by default.
extern void (*NullHostNumberWritten)(double value);

// The value every float or double read returns (1 by default), and the
// simulator version the host reports (11550 by default).
extern float NullHostValueRead;
extern int NullHostSimulatorVersion;

// Starts the plug-in as the host does and builds its windows as Run does.
void StartPluginInNullHost();
