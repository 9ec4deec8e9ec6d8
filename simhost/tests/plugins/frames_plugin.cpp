// A test plug-in for the X-Plane profiles: asks for native paths, writes its
// lines to the log, and from an after-flight-model flight loop run every
// frame writes the frame counter to ENGN_N1_[0] (a value the simulator leaves
// alone) and 7 to ENGN_FF_[0] (covered by override_fuel_flow, which it never
// sets).
#include <XPLMDataAccess.h>
#include <XPLMPlugin.h>
#include <XPLMProcessing.h>
#include <XPLMUtilities.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

XPLMFlightLoopID Loop = nullptr;
XPLMDataRef N1 = nullptr, FuelFlow = nullptr;

float EveryFrame(float, float, int counter, void *) {
    float n1 = static_cast<float>(counter);
    float fuelFlow = 7.0f;
    XPLMSetDatavf(N1, &n1, 0, 1);
    XPLMSetDatavf(FuelFlow, &fuelFlow, 0, 1);
    return -1.0f;
}

}  // namespace

PLUGIN_API int XPluginStart(char *outName, char *outSig, char *outDesc) {
    std::strcpy(outName, "Frames");
    std::strcpy(outSig, "simhost.tests.frames");
    std::strcpy(outDesc, "Writes every frame after the flight model.");
    XPLMEnableFeature("XPLM_USE_NATIVE_PATHS", 1);
    XPLMDebugString("Frames: started\n");
    N1 = XPLMFindDataRef("sim/flightmodel/engine/ENGN_N1_");
    FuelFlow = XPLMFindDataRef("sim/flightmodel/engine/ENGN_FF_");
    XPLMCreateFlightLoop_t params{static_cast<int>(sizeof(XPLMCreateFlightLoop_t)),
                                  xplm_FlightLoop_Phase_AfterFlightModel, EveryFrame, nullptr};
    Loop = XPLMCreateFlightLoop(&params);
    return 1;
}

PLUGIN_API void XPluginStop(void) {
    XPLMDestroyFlightLoop(Loop);
    Loop = nullptr;
}

PLUGIN_API int XPluginEnable(void) {
    XPLMScheduleFlightLoop(Loop, -1.0f, 1);
    return 1;
}

PLUGIN_API void XPluginDisable(void) { XPLMScheduleFlightLoop(Loop, 0.0f, 1); }

PLUGIN_API void XPluginReceiveMessage(XPLMPluginID, int message, void *param) {
    if (message != XPLM_MSG_PLANE_LOADED) return;
    char line[64];
    std::snprintf(line, sizeof line, "Frames: plane %d loaded\n", static_cast<int>(reinterpret_cast<intptr_t>(param)));
    XPLMDebugString(line);
}
