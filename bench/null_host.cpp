// A host whose calls cost next to nothing, so that a benchmark measures the
// plug-in's own work. Handles are distinct non-null tokens; every value read
// is NullHostValueRead (1) and every write is dropped (after the observer, if any, has seen it);
// built with TARNWICK_NULL_HOST_COUNTS_CALLS, it counts the calls a playback step may make.
#include "null_host.h"

#include <GL/gl.h>
#include <XPLMDataAccess.h>
#include <XPLMDisplay.h>
#include <XPLMGraphics.h>
#include <XPLMMenus.h>
#include <XPLMPlugin.h>
#include <XPLMProcessing.h>
#include <XPLMUtilities.h>
#include <XPUIGraphics.h>
#include <XPWidgetUtils.h>
#include <XPWidgets.h>

#include <cstring>
#include <initializer_list>

#include "ui/control_window.h"

// Stands in for the simulator by defining the XPLM, widget and OpenGL functions itself, so the
// plug-in's code runs in an ordinary process. StartPluginInNullHost runs the plug-in's own start
// and window building, and the calls it makes land in the stubs below. Callbacks handed to the
// host are dropped, so a caller drives playback by calling the plug-in's functions directly. The
// stubs share a token counter, the call counts and three settings that a caller may change between
// calls; none of this is locked.
PLUGIN_API int XPluginStart(char *outName, char *outSignature, char *outDescription);

// Integer writes, single or array, do not reach this observer. Floats arrive widened to double.
void (*NullHostNumberWritten)(double value) = nullptr;
// The integer getter ignores this and returns a fixed 1, and the array getters deliver no
// elements.
float NullHostValueRead = 1.0f;
// Read afresh by each XPLMGetVersions call, so a change reaches the plug-in when it next asks for
// the version.
int NullHostSimulatorVersion = 10510;
// Nothing here resets the counts: to measure one step, assign {} first and copy the struct
// afterwards.
NullHostCallCounts NullHostCalls = {};

namespace {
// One more call of a function. Only the build for the benchmark's call check
// counts: the benchmark's own host calls must cost nothing, on either side.
inline void Count([[maybe_unused]] long NullHostCallCounts::*count) {
#ifdef TARNWICK_NULL_HOST_COUNTS_CALLS
    // The pointer to member picks the field to raise. Without the macro the body is empty and the
    // argument unused, hence maybe_unused.
    ++(NullHostCalls.*count);
#endif
}
}  // namespace

void StartPluginInNullHost() {
    // The SDK has plug-ins copy their strings into buffers of 256 characters; the texts are not
    // used afterwards.
    char name[256], signature[256], description[256];
    XPluginStart(name, signature, description);
    tarnwick::BuildWindows();
}

namespace {
// The addresses serve as handles; the bytes behind them are neither read nor written here.
char tokens[4096];
int nextToken = 0;
// The index wraps to stay inside the array: call 4096 gives &tokens[4095], and call 4097 gives
// &tokens[0] again.
void *NewToken() { return &tokens[(nextToken++) % sizeof tokens]; }
}  // namespace

// The name is ignored, so every dataref appears to exist, and two lookups of one name give
// different handles.
XPLMDataRef XPLMFindDataRef(const char *) {
    Count(&NullHostCallCounts::FindDataRef);
    return NewToken();
}
int XPLMGetDatai(XPLMDataRef) {
    Count(&NullHostCallCounts::GetDatai);
    return 1;
}
void XPLMSetDatai(XPLMDataRef, int) { Count(&NullHostCallCounts::SetDatai); }
float XPLMGetDataf(XPLMDataRef) {
    Count(&NullHostCallCounts::GetDataf);
    return NullHostValueRead;
}
void XPLMSetDataf(XPLMDataRef, float value) {
    Count(&NullHostCallCounts::SetDataf);
    if (NullHostNumberWritten) NullHostNumberWritten(value);
}
double XPLMGetDatad(XPLMDataRef) {
    Count(&NullHostCallCounts::GetDatad);
    return NullHostValueRead;
}
void XPLMSetDatad(XPLMDataRef, double value) {
    Count(&NullHostCallCounts::SetDatad);
    if (NullHostNumberWritten) NullHostNumberWritten(value);
}
int XPLMGetDatavi(XPLMDataRef, int *, int, int) {
    Count(&NullHostCallCounts::GetDatavi);
    // Zero elements copied: the caller's buffer keeps what it held.
    return 0;
}
void XPLMSetDatavi(XPLMDataRef, int *, int, int) { Count(&NullHostCallCounts::SetDatavi); }
int XPLMGetDatavf(XPLMDataRef, float *, int, int) {
    Count(&NullHostCallCounts::GetDatavf);
    return 0;
}
void XPLMSetDatavf(XPLMDataRef, float *values, int, int count) {
    Count(&NullHostCallCounts::SetDatavf);
    // Elements are reported in index order without their offset. The call counts once whatever its
    // length, so 73 values add 1 to SetDatavf.
    if (NullHostNumberWritten && values)
        for (int i = 0; i < count; ++i) NullHostNumberWritten(values[i]);
}

XPLMMenuID XPLMFindPluginsMenu(void) { return NewToken(); }
XPLMMenuID XPLMCreateMenu(const char *, XPLMMenuID, int, XPLMMenuHandler_f, void *) { return NewToken(); }
int XPLMAppendMenuItem(XPLMMenuID, const char *, void *, int) { return 0; }
// The callback is not kept, so no flight loop ever fires from here.
void XPLMRegisterFlightLoopCallback(XPLMFlightLoop_f, float, void *) {}
void XPLMUnregisterFlightLoopCallback(XPLMFlightLoop_f, void *) {}
XPLMFlightLoopID XPLMCreateFlightLoop(XPLMCreateFlightLoop_t *) { return NewToken(); }
void XPLMScheduleFlightLoop(XPLMFlightLoopID, float, int) {}
void XPLMDestroyFlightLoop(XPLMFlightLoopID) {}
int XPLMHasFeature(const char *) { return 0; }
int XPLMIsFeatureEnabled(const char *) { return 0; }
void XPLMEnableFeature(const char *, int) {}
void XPLMGetSystemPath(char *out) { std::strcpy(out, "/tmp/"); }
void XPLMGetVersions(int *xplane, int *xplm, XPLMHostApplicationID *host) {
    if (xplane) *xplane = NullHostSimulatorVersion;
    if (xplm) *xplm = 400;
    if (host) *host = xplm_Host_XPlane;
}
int XPLMGetDirectoryContents(const char *, int, char *, int, char **, int, int *total, int *returned) {
    if (total) *total = 0;
    if (returned) *returned = 0;
    // In the SDK 1 means that the whole listing was returned, so the folder reads as empty and a
    // caller that loops for more stops.
    return 1;
}
void XPLMDebugString(const char *) {}
void XPLMGetPrefsPath(char *out) { std::strcpy(out, "/tmp/X-Plane.prf"); }
XPLMPluginID XPLMGetMyID(void) { return 1; }
void XPLMGetPluginInfo(XPLMPluginID, char *name, char *path, char *signature, char *description) {
    for (char *out : {name, path, signature, description})
        if (out) out[0] = '\0';
}
// Modern windows: one 1024 x 768 monitor; no window is popped out or in VR.
void XPLMGetScreenBoundsGlobal(int *left, int *top, int *right, int *bottom) {
    // Screen y grows upwards, so top is the larger number: 768 over a bottom of 0.
    if (left) *left = 0;
    if (top) *top = 768;
    if (right) *right = 1024;
    if (bottom) *bottom = 0;
}
// The receiver is never called, so a caller that collects monitors this way finds none.
void XPLMGetAllMonitorBoundsGlobal(XPLMReceiveMonitorBoundsGlobal_f, void *) {}
void XPLMGetAllMonitorBoundsOS(XPLMReceiveMonitorBoundsOS_f, void *) {}
void XPLMGetWindowGeometry(XPLMWindowID, int *, int *, int *, int *) {}
void XPLMSetWindowGeometry(XPLMWindowID, int, int, int, int) {}
void XPLMGetWindowGeometryOS(XPLMWindowID, int *, int *, int *, int *) {}
void XPLMSetWindowGeometryOS(XPLMWindowID, int, int, int, int) {}
void XPLMSetWindowPositioningMode(XPLMWindowID, XPLMWindowPositioningMode, int) {}
int XPLMWindowIsPoppedOut(XPLMWindowID) { return 0; }
int XPLMWindowIsInVR(XPLMWindowID) { return 0; }
void XPLMSetGraphicsState(int, int, int, int, int, int, int) {}
void XPLMBindTexture2d(int, int) {}
int XPLMGetTexture(XPLMTextureID) { return 1; }
void XPLMWorldToLocal(double lat, double lon, double alt, double *x, double *y, double *z) {
    Count(&NullHostCallCounts::WorldToLocal);
    *x = lon;
    *y = alt;
    *z = -lat;
}
void XPLMDrawString(float *, int, int, const char *, int *, XPLMFontID) {}
void XPLMGetFontDimensions(XPLMFontID, int *w, int *h, int *d) {
    if (w) *w = 7;
    if (h) *h = 10;
    if (d) *d = 0;
}

XPWidgetID XPCreateWidget(int, int, int, int, int, const char *, int, XPWidgetID, XPWidgetClass) { return NewToken(); }
// The widget function is dropped, so no message reaches it through this host.
XPWidgetID XPCreateCustomWidget(int, int, int, int, int, const char *, int, XPWidgetID, XPWidgetFunc_t) {
    return NewToken();
}
void XPDestroyWidget(XPWidgetID, int) {}
XPLMWindowID XPGetWidgetUnderlyingWindow(XPWidgetID) { return nullptr; }
int XPSendMessageToWidget(XPWidgetID, XPWidgetMessage, XPDispatchMode, intptr_t, intptr_t) { return 0; }
void XPPlaceWidgetWithin(XPWidgetID, XPWidgetID) {}
// Agrees with the null child and null parent below: a walk over the widget tree ends at once.
int XPCountChildWidgets(XPWidgetID) { return 0; }
XPWidgetID XPGetNthChildWidget(XPWidgetID, int) { return nullptr; }
XPWidgetID XPGetParentWidget(XPWidgetID) { return nullptr; }
void XPShowWidget(XPWidgetID) {}
void XPHideWidget(XPWidgetID) {}
int XPIsWidgetVisible(XPWidgetID) { return 1; }
// With no parents, each widget is its own root.
XPWidgetID XPFindRootWidget(XPWidgetID w) { return w; }
void XPBringRootWidgetToFront(XPWidgetID) {}
int XPIsWidgetInFront(XPWidgetID) { return 1; }
void XPGetWidgetGeometry(XPWidgetID, int *l, int *t, int *r, int *b) {
    if (l) *l = 0;
    if (t) *t = 100;
    if (r) *r = 100;
    if (b) *b = 0;
}
void XPSetWidgetGeometry(XPWidgetID, int, int, int, int) {}
XPWidgetID XPGetWidgetForLocation(XPWidgetID, int, int, int, int) { return nullptr; }
void XPSetWidgetDescriptor(XPWidgetID, const char *) { Count(&NullHostCallCounts::SetWidgetDescriptor); }
int XPGetWidgetDescriptor(XPWidgetID, char *out, int max) {
    Count(&NullHostCallCounts::GetWidgetDescriptor);
    // The text needs two bytes with its terminator, hence max > 1. The 1 returned below is its
    // length, given even when nothing is copied.
    if (out && max > 1) std::strcpy(out, "1");
    return 1;
}
void XPSetWidgetProperty(XPWidgetID, XPWidgetPropertyID, intptr_t) { Count(&NullHostCallCounts::SetWidgetProperty); }
intptr_t XPGetWidgetProperty(XPWidgetID, XPWidgetPropertyID, int *exists) {
    Count(&NullHostCallCounts::GetWidgetProperty);
    // Properties are not stored, so one that was just set still reads as absent, with value 0.
    if (exists) *exists = 0;
    return 0;
}
XPWidgetID XPSetKeyboardFocus(XPWidgetID w) { return w; }
void XPLoseKeyboardFocus(XPWidgetID) {}
XPWidgetID XPGetWidgetWithFocus(void) { return nullptr; }
void XPAddWidgetCallback(XPWidgetID, XPWidgetFunc_t) {}
XPWidgetFunc_t XPGetWidgetClassFunc(XPWidgetClass) { return nullptr; }
int XPUSelectIfNeeded(XPWidgetMessage, XPWidgetID, intptr_t, intptr_t, int) { return 0; }
void XPDrawWindow(int, int, int, int, XPWindowStyle) {}
void XPDrawTrack(int, int, int, int, int, int, int, XPTrackStyle, int) {}
void XPGetTrackMetrics(int, int, int, int, int, int, int, XPTrackStyle, int *, int *, int *, int *, int *, int *) {}

// Empty drawing calls let the plug-in's drawing code run without an OpenGL context.
void glColor4f(GLfloat, GLfloat, GLfloat, GLfloat) {}
void glColor4fv(const GLfloat *) {}
void glBegin(GLenum) {}
void glVertex2i(GLint, GLint) {}
void glEnd(void) {}
