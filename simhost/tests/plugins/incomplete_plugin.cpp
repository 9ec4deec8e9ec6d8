// A binary that exports XPluginStart but not the other entry points.
#include <XPLMDefs.h>

PLUGIN_API int XPluginStart(char *, char *, char *) { return 1; }
