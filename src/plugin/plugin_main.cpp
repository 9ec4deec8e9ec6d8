// The plug-in's face to the host: the five entry points, the Run and Quit
// menu, and the flight-loop function that drives playback. Nothing the host
// calls lets an exception through.
#include <XPLMDefs.h>
#include <XPLMMenus.h>
#include <XPLMPlugin.h>
#include <XPLMProcessing.h>

#include <cstring>

#include "base/conversions.h"
#include "base/host_boundary.h"
#include "data/data_file_store.h"
#include "host/dataref_catalogue.h"
#include "host/host_facts.h"
#include "playback/playback_controller.h"
#include "playback/simulator_writer.h"
#include "tarnwick/version.h"
#include "ui/control_window.h"
#include "ui/file_dialog.h"
#include "ui/message_dialog.h"

namespace tarnwick {

namespace {

const char kPluginName[] = TARNWICK_PRODUCT_NAME;
const char kPluginSignature[] = "elmsworth.projects.tarnwick";
const char kPluginDescription[] = "A plug-in that controls XPlane from Flight data.";
const char kRunItem[] = TARNWICK_PRODUCT_NAME "Run";
const char kQuitItem[] = TARNWICK_PRODUCT_NAME "Quit";

XPLMMenuID PluginMenu = nullptr;

void CopyIdentity(char *outName, char *outSignature, char *outDescription) {
    std::memcpy(outName, kPluginName, sizeof kPluginName);
    std::memcpy(outSignature, kPluginSignature, sizeof kPluginSignature);
    std::memcpy(outDescription, kPluginDescription, sizeof kPluginDescription);
}

void MenuHandler(void *menuRef, void *itemRef);
float FlightLoopCallback(float sinceLastCall, float sinceLastFlightLoop, int counter, void *refcon);

void InstallMenu() {
    XPLMMenuID pluginsMenu = XPLMFindPluginsMenu();
    const int item = XPLMAppendMenuItem(pluginsMenu, kPluginName, nullptr, 1);
    PluginMenu = XPLMCreateMenu(kPluginName, pluginsMenu, item, MenuHandler, nullptr);
    XPLMAppendMenuItem(PluginMenu, "Run", const_cast<char *>(kRunItem), 1);
    XPLMAppendMenuItem(PluginMenu, "Quit", const_cast<char *>(kQuitItem), 1);
}

void Run() {
    if (!AreWindowsInUse()) {
        BuildWindows();
        ReadInitialAircraftValues();
        ClearSegmentMarks();
    } else {
        ShowControlWindow();
    }
    SetOverrides(true);
}

// Stops playback, lowers the gear and gives the aircraft back to the
// simulator's own flight model and controls.
void HandBackAircraft() {
    StopPlaybackSilently();
    LowerGear();
    SetOverrides(false);
}

void Quit() {
    if (!AreWindowsInUse()) return;
    HandBackAircraft();
    RetireWindows();
}

void HandleMenuItem(const char *item) {
    if (item == nullptr) return;
    if (std::strcmp(item, kRunItem) == 0)
        Run();
    else if (std::strcmp(item, kQuitItem) == 0)
        Quit();
}

void MenuHandler(void * /*menuRef*/, void *itemRef) {
    GuardHostCall([itemRef] { HandleMenuItem(static_cast<const char *>(itemRef)); });
}

float RunFlightLoop() {
    DestroyClosingMessageDialog();
    DestroyClosingFileDialog();
    if (!CurrentPosition().Running) return 1.0f;
    PlaybackTick(ReadTimeMultiplier(), IsLoopingOn());
    return static_cast<float>(1.0 / static_cast<double>(RecordsPerSecond));
}

float FlightLoopCallback(float, float, int, void *) {
    // After a fault the next call comes a second later.
    return GuardHostCall(1.0f, [] { return RunFlightLoop(); });
}

}  // namespace

bool StartPlugin(char *outName, char *outSignature, char *outDescription) {
    SetFaultReporter(ShowFault);
    BuildPluginDirectory();
    ReadSimulatorVersion();
    CopyIdentity(outName, outSignature, outDescription);
    InstallMenu();
    ResetWindowState();
    LookUpDatarefs();
    ResetPlayback();
    XPLMRegisterFlightLoopCallback(FlightLoopCallback, 1.0f, nullptr);
    AllocateDataPointBuffer();
    return true;
}

// Disabled, the plug-in holds nothing: the aircraft is the simulator's and
// the windows are closed until the next Run shows the control window again.
void DisablePlugin() {
    if (!AreWindowsInUse()) return;
    HandBackAircraft();
    HideWindowsUntilRun();
}

// While disabled the plug-in hears of no aircraft load: the simulator may
// hold another aircraft now, so its limits are read again and the first tick
// after Run re-asserts the overrides.
bool EnablePlugin() {
    if (!AreWindowsInUse()) return true;
    NotePlaneReloaded();
    ReadInitialAircraftValues();
    return true;
}

void ShutDownPlugin() {
    if (AreWindowsInUse()) HandBackAircraft();
    XPLMUnregisterFlightLoopCallback(FlightLoopCallback, nullptr);
    FreeDataPointBuffer();
    DestroyWindows();
    CloseDataFile();
    DestroyMessageDialog();
    DestroyFileDialog();
}

void ReceiveHostMessage(XPLMPluginID sender, int message) {
    if (sender != XPLM_PLUGIN_XPLANE || message != XPLM_MSG_PLANE_LOADED) return;
    NotePlaneReloaded();
    if (!AreWindowsInUse()) return;
    ReadInitialAircraftValues();
    // Closed windows mean the user gave the aircraft back: it stays theirs.
    if (IsControlWindowShown()) SetOverrides(true);
}

}  // namespace tarnwick

PLUGIN_API int XPluginStart(char *outName, char *outSignature, char *outDescription) {
    const bool started =
        tarnwick::GuardHostCall(false, [&] { return tarnwick::StartPlugin(outName, outSignature, outDescription); });
    return started ? 1 : 0;
}

PLUGIN_API void XPluginStop(void) {
    tarnwick::GuardHostCall([] { tarnwick::ShutDownPlugin(); });
}

PLUGIN_API int XPluginEnable(void) {
    return tarnwick::GuardHostCall(false, [] { return tarnwick::EnablePlugin(); }) ? 1 : 0;
}

PLUGIN_API void XPluginDisable(void) {
    tarnwick::GuardHostCall([] { tarnwick::DisablePlugin(); });
}

PLUGIN_API void XPluginReceiveMessage(XPLMPluginID inFrom, int inMessage, void * /*inParam*/) {
    tarnwick::GuardHostCall([&] { tarnwick::ReceiveHostMessage(inFrom, inMessage); });
}
