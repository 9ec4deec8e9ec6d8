#ifndef TARNWICK_SDK_XPLMDEFS_H
#define TARNWICK_SDK_XPLMDEFS_H
/*
 * Our own declarations of the X-Plane host ABI: base definitions shared by
 * every header. Names, types and values follow the host's published C API.
 *
 * On Windows the host libraries are DLLs: API functions are imported and the
 * plug-in's entry points are exported. On Linux and macOS the plug-in exports
 * its entry points with default visibility and leaves the API undefined, to be
 * resolved from the host process at load time. A host library that defines
 * the API itself builds with XPLM_DEFINING_API set.
 */
#include <stdint.h>

#ifdef __cplusplus
#define XPLM_EXTERN_C extern "C"
#else
#define XPLM_EXTERN_C
#endif

#if defined(_WIN32) && defined(XPLM_DEFINING_API)
#define XPLM_API XPLM_EXTERN_C __declspec(dllexport)
#define PLUGIN_API XPLM_EXTERN_C __declspec(dllexport)
#elif defined(_WIN32)
#define XPLM_API XPLM_EXTERN_C __declspec(dllimport)
#define PLUGIN_API XPLM_EXTERN_C __declspec(dllexport)
#else
#define XPLM_API XPLM_EXTERN_C __attribute__((visibility("default")))
#define PLUGIN_API XPLM_EXTERN_C __attribute__((visibility("default")))
#endif

typedef int XPLMPluginID;
#define XPLM_NO_PLUGIN_ID (-1)
#define XPLM_PLUGIN_XPLANE (0)

typedef int XPLMKeyFlags;
enum { xplm_ShiftFlag = 1, xplm_OptionAltFlag = 2, xplm_ControlFlag = 4, xplm_DownFlag = 8, xplm_UpFlag = 16 };

#endif
