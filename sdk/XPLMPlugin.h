#ifndef TARNWICK_SDK_XPLMPLUGIN_H
#define TARNWICK_SDK_XPLMPLUGIN_H
#include "XPLMDefs.h"

/* Messages the host sends to every plug-in through XPluginReceiveMessage. */
#define XPLM_MSG_PLANE_CRASHED 101
#define XPLM_MSG_PLANE_LOADED 102
#define XPLM_MSG_AIRPORT_LOADED 103
#define XPLM_MSG_SCENERY_LOADED 104
#define XPLM_MSG_ENTERED_VR 109
#define XPLM_MSG_EXITING_VR 110

/* Features a plug-in switches on for itself, named by strings such as
   "XPLM_USE_NATIVE_PATHS" and "XPLM_USE_NATIVE_WIDGET_WINDOWS". */
XPLM_API int XPLMHasFeature(const char *inFeature);
XPLM_API int XPLMIsFeatureEnabled(const char *inFeature);
XPLM_API void XPLMEnableFeature(const char *inFeature, int inEnable);

/* The calling plug-in's own id, and what the host knows of a plug-in: any
   buffer may be null, each takes 256 bytes; the path is the plug-in's own
   binary. */
XPLM_API XPLMPluginID XPLMGetMyID(void);
XPLM_API void XPLMGetPluginInfo(XPLMPluginID inPlugin, char *outName, char *outFilePath, char *outSignature,
                                char *outDescription);

#endif
