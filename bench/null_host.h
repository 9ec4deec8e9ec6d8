#pragma once
// A host whose calls cost next to nothing (null_host.cpp), for benchmarks and
// fuzzers that drive the plug-in's own code.

// Called with every float and double the plug-in writes into a dataref, when
// set; null by default.
extern void (*NullHostNumberWritten)(double value);

// The value every float or double read returns (1 by default), and the
// simulator version the host reports (10510 by default: below 11, the seed's step).
extern float NullHostValueRead;
extern int NullHostSimulatorVersion;

// How often each host function a playback step may call was called, so that
// a benchmark can check that its bare calls are the step's calls.
struct NullHostCallCounts {
    long FindDataRef, GetDatai, SetDatai, GetDataf, SetDataf, GetDatad, SetDatad, GetDatavi, SetDatavi, GetDatavf,
        SetDatavf, WorldToLocal, SetWidgetDescriptor, GetWidgetDescriptor, SetWidgetProperty, GetWidgetProperty;
};
// The counts so far; they stay 0 unless the host is built with
// TARNWICK_NULL_HOST_COUNTS_CALLS.
extern NullHostCallCounts NullHostCalls;

// Starts the plug-in as the host does and builds its windows as Run does.
void StartPluginInNullHost();
