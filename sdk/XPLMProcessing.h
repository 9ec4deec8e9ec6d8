#ifndef TARNWICK_SDK_XPLMPROCESSING_H
#define TARNWICK_SDK_XPLMPROCESSING_H
#include "XPLMDefs.h"

/* The result is the delay to the next call: above 0 seconds, below 0 frames, 0 stops. */
typedef float (*XPLMFlightLoop_f)(float inElapsedSinceLastCall, float inElapsedTimeSinceLastFlightLoop,
                                  int inCounter, void *inRefcon);

XPLM_API void XPLMRegisterFlightLoopCallback(XPLMFlightLoop_f inFlightLoop, float inInterval, void *inRefcon);
XPLM_API void XPLMUnregisterFlightLoopCallback(XPLMFlightLoop_f inFlightLoop, void *inRefcon);

#endif
