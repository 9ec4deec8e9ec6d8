#ifndef TARNWICK_SDK_XPLMPLUGIN_H
#define TARNWICK_SDK_XPLMPLUGIN_H
#include "XPLMDefs.h"

/* Messages the host sends to every plug-in through XPluginReceiveMessage. */
#define XPLM_MSG_PLANE_CRASHED 101
#define XPLM_MSG_PLANE_LOADED 102
#define XPLM_MSG_AIRPORT_LOADED 103
#define XPLM_MSG_SCENERY_LOADED 104

#endif
