// A plug-in that leaves a menu item and a flight loop behind and then refuses
// to start: the host must clean up after it.
#include <XPLMMenus.h>
#include <XPLMProcessing.h>

#include <cstring>

namespace {
float NeverCalled(float, float, int, void *) { return 1.0f; }
}  // namespace

PLUGIN_API int XPluginStart(char *outName, char *outSig, char *outDesc) {
    std::strcpy(outName, "Refusing");
    std::strcpy(outSig, "simhost.tests.refusing");
    std::strcpy(outDesc, "Refuses to start.");
    XPLMAppendMenuItem(XPLMFindPluginsMenu(), "Refusing", nullptr, 1);
    XPLMRegisterFlightLoopCallback(NeverCalled, 1.0f, nullptr);
    return 0;
}

PLUGIN_API void XPluginStop(void) {}
PLUGIN_API int XPluginEnable(void) { return 1; }
PLUGIN_API void XPluginDisable(void) {}
PLUGIN_API void XPluginReceiveMessage(XPLMPluginID, int, void *) {}
