#ifndef TARNWICK_SDK_XPLMPROCESSING_H
#define TARNWICK_SDK_XPLMPROCESSING_H
#include "XPLMDefs.h"

/* The result is the delay to the next call: above 0 seconds, below 0 frames, 0 stops. */
typedef float (*XPLMFlightLoop_f)(float inElapsedSinceLastCall, float inElapsedTimeSinceLastFlightLoop, int inCounter,
                                  void *inRefcon);

XPLM_API void XPLMRegisterFlightLoopCallback(XPLMFlightLoop_f inFlightLoop, float inInterval, void *inRefcon);
XPLM_API void XPLMUnregisterFlightLoopCallback(XPLMFlightLoop_f inFlightLoop, void *inRefcon);

/* SDK 2.1: flight loops made, scheduled and destroyed by id, run before or after the flight model. */
typedef int XPLMFlightLoopPhaseType;
enum { xplm_FlightLoop_Phase_BeforeFlightModel = 0, xplm_FlightLoop_Phase_AfterFlightModel = 1 };

typedef void *XPLMFlightLoopID;

typedef struct {
    int structSize; /* sizeof(XPLMCreateFlightLoop_t) */
    XPLMFlightLoopPhaseType phase;
    XPLMFlightLoop_f callbackFunc;
    void *refcon;
} XPLMCreateFlightLoop_t;

/* The new loop is not scheduled until XPLMScheduleFlightLoop. */
XPLM_API XPLMFlightLoopID XPLMCreateFlightLoop(XPLMCreateFlightLoop_t *inParams);
XPLM_API void XPLMDestroyFlightLoop(XPLMFlightLoopID inFlightLoopID);
/* The interval as a callback's result; counted from now, or from the last call when inRelativeToNow is 0. */
XPLM_API void XPLMScheduleFlightLoop(XPLMFlightLoopID inFlightLoopID, float inInterval, int inRelativeToNow);

#endif
