// The plug-in's face to the host: the five entry points, the Run and Quit
// menu, and the flight-loop function that drives playback.
#include <XPLMDataAccess.h>
#include <XPLMDefs.h>
#include <XPLMMenus.h>
#include <XPLMPlugin.h>
#include <XPLMProcessing.h>
#include <XPLMUtilities.h>
#include <XPStandardWidgets.h>
#include <XPWidgets.h>

#include <cstring>

#include "data/data_file_store.h"
#include "playback/playback_controller.h"
#include "playback/simulator_writer.h"
#include "plugin/dataref_catalogue.h"
#include "plugin/plugin_state.h"
#include "ui/control_window.h"
#include "ui/data_windows.h"
#include "ui/file_dialog.h"
#include "ui/message_dialog.h"

namespace tarnwick {

namespace {

const char kPluginName[] = "Tarnwick";
const char kPluginSignature[] = "elmsworth.projects.tarnwick";
const char kPluginDescription[] = "A plug-in that controls XPlane from Flight data.";
const char kRunItem[] = "TarnwickRun";
const char kQuitItem[] = "TarnwickQuit";

// The host documents a system path buffer of at least 512 bytes.
constexpr int kSystemPathSize = 1024;

void BuildPluginDirectory() {
    char systemPath[kSystemPathSize] = {};
    XPLMGetSystemPath(systemPath);
    systemPath[kSystemPathSize - 1] = '\0';
    const std::size_t length = std::strlen(systemPath);
    if (length > 0 && (systemPath[length - 1] == '/' || systemPath[length - 1] == '\\' ||
                       systemPath[length - 1] == ':'))
        DirectorySeparator = systemPath[length - 1];

    const char s = DirectorySeparator;
    const char suffix[] = {'R', 'e', 's', 'o', 'u', 'r', 'c', 'e', 's', s, 'p', 'l', 'u', 'g', 'i', 'n', 's',
                           s,   'T', 'a', 'r', 'n', 'w', 'i', 'c', 'k', s, '\0'};
    PluginDirectory[0] = '\0';
    PluginDirectoryUsable = 0;
    if (length + std::strlen(suffix) + 1 > static_cast<std::size_t>(PluginDirectorySize)) return;
    std::memcpy(PluginDirectory, systemPath, length);
    std::memcpy(PluginDirectory + length, suffix, sizeof suffix);
    PluginDirectoryUsable = 1;
}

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

void DestroyWidget(XPWidgetID &widget) {
    if (widget != nullptr) XPDestroyWidget(widget, 1);
    widget = nullptr;
}

// Windows hidden by a Quit are not used again; they go when new ones are
// built or the plug-in stops, so nothing is left behind in the host.
void DestroyWindows() {
    DestroyWidget(ControlWindow);
    DestroyWidget(FlightDataWindow);
    DestroyWidget(EngineDataWindow);
}

void BuildWindows() {
    DestroyWindows();
    CreateControlWindow(300, 600, 245, 260);
    CreateFlightDataWindow(660, 610, 200, 590);
    CreateEngineDataWindow(110, 310, 540, 220);
    XPHideWidget(FlightDataWindow);
    XPHideWidget(EngineDataWindow);
    WindowsCreated = 1;
    for (int i = 0; i < AircraftRefCount; ++i) InitialAircraftValues[i] = XPLMGetDataf(AircraftRefHandles[i]);
    SegmentStart = 0;
    SegmentEnd = 0;
    SetFieldInteger(SegmentStartField, SegmentStart);
    SetFieldInteger(SegmentEndField, SegmentEnd);
    XPSetWidgetProperty(ProgressBar, xpProperty_ProgressPosition, 0);
}

void Run() {
    if (WindowsCreated == 0)
        BuildWindows();
    else if (!XPIsWidgetVisible(ControlWindow))
        XPShowWidget(ControlWindow);
    SetOverrides(1);
}

void Quit() {
    if (WindowsCreated != 1) return;
    Running = 0;
    XPLMSetDatai(DatarefHandles[RefGearHandle], 1);
    SetGearDeployment(1.0f);
    SetOverrides(0);
    XPHideWidget(ControlWindow);
    XPHideWidget(FlightDataWindow);
    XPHideWidget(EngineDataWindow);
    WindowsCreated = 0;
    FlightDataVisible = 0;
    EngineDataVisible = 0;
}

void MenuHandler(void * /*menuRef*/, void *itemRef) {
    const char *item = static_cast<const char *>(itemRef);
    if (item == nullptr) return;
    if (std::strcmp(item, kRunItem) == 0)
        Run();
    else if (std::strcmp(item, kQuitItem) == 0)
        Quit();
}

float FlightLoopCallback(float, float, int, void *) {
    DestroyClosingMessageDialog();
    DestroyClosingFileDialog();
    if (Running == 0) return 1.0f;
    PlaybackTick();
    return static_cast<float>(1.0 / static_cast<double>(PlaybackRate));
}

}  // namespace

int StartPlugin(char *outName, char *outSignature, char *outDescription) {
    BuildPluginDirectory();
    int xplmVersion = 0;
    XPLMHostApplicationID hostId = 0;
    XPLMGetVersions(&XPlaneVersion, &xplmVersion, &hostId);
    CopyIdentity(outName, outSignature, outDescription);
    InstallMenu();
    WindowsCreated = 0;
    LookUpDatarefs();
    Running = 0;
    Forward = 1;
    XPLMRegisterFlightLoopCallback(FlightLoopCallback, 1.0f, nullptr);
    CurrentPoint = 0;
    AllocateDataPointBuffer();
    CurrentRecord = 0;
    return 1;
}

void StopPlugin() {
    XPLMUnregisterFlightLoopCallback(FlightLoopCallback, nullptr);
    FreeDataPointBuffer();
    DestroyWindows();
    WindowsCreated = 0;
    CloseDataFile();
    DestroyMessageDialog();
    DestroyFileDialog();
}

void ReceiveHostMessage(XPLMPluginID sender, int message) {
    if (sender != XPLM_PLUGIN_XPLANE || message != XPLM_MSG_PLANE_LOADED) return;
    PlaneReloaded = 1;
    if (WindowsCreated == 1) SetOverrides(1);
}

}  // namespace tarnwick

PLUGIN_API int XPluginStart(char *outName, char *outSignature, char *outDescription) {
    return tarnwick::StartPlugin(outName, outSignature, outDescription);
}

PLUGIN_API void XPluginStop(void) { tarnwick::StopPlugin(); }

PLUGIN_API int XPluginEnable(void) { return 1; }

PLUGIN_API void XPluginDisable(void) {}

PLUGIN_API void XPluginReceiveMessage(XPLMPluginID inFrom, int inMessage, void * /*inParam*/) {
    tarnwick::ReceiveHostMessage(inFrom, inMessage);
}
