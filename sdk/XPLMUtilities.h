#ifndef TARNWICK_SDK_XPLMUTILITIES_H
#define TARNWICK_SDK_XPLMUTILITIES_H
#include "XPLMDefs.h"

typedef int XPLMHostApplicationID;
enum { xplm_Host_Unknown = 0, xplm_Host_XPlane = 1 };

/* Fills a buffer of at least 512 bytes with the simulator's folder, ending with a separator. */
XPLM_API void XPLMGetSystemPath(char *outSystemPath);
XPLM_API void XPLMGetVersions(int *outXPlaneVersion, int *outXPLMVersion, XPLMHostApplicationID *outHostID);
/* Names come back NUL-terminated one after another; returns 1 when all of them fit. */
XPLM_API int XPLMGetDirectoryContents(const char *inDirectoryPath, int inFirstReturn, char *outFileNames,
                                      int inFileNameBufSize, char **outIndices, int inIndexCount, int *outTotalFiles,
                                      int *outReturnedFiles);
/* Fills a buffer of at least 512 bytes with the path of a file in the
   simulator's preferences folder; plug-ins keep their own files beside it. */
XPLM_API void XPLMGetPrefsPath(char *outPrefsPath);
XPLM_API void XPLMDebugString(const char *inString);

#endif
