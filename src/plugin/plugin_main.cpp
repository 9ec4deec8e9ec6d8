// The plug-in's face to the host: the five entry points, the plug-in's menu
// (Run, Quit, Fly From Here, pop-out from X-Plane 11 on, Record and Stop
// Recording), and the flight loops that drive playback. Nothing the host
// calls lets an exception through.
#include <XPLMDefs.h>
#include <XPLMMenus.h>
#include <XPLMPlugin.h>
#include <XPLMProcessing.h>

#include <cstdint>
#include <cstring>

#include "base/conversions.h"
#include "base/host_boundary.h"
#include "data/data_file_store.h"
#include "host/dataref_catalogue.h"
#include "host/host_facts.h"
#include "host/simulator_log.h"
#include "playback/ground_contact.h"
#include "playback/playback_controller.h"
#include "playback/simulator_writer.h"
#include "recording/recorder.h"
#include "tarnwick/version.h"
#include "ui/control_window.h"
#include "ui/file_dialog.h"
#include "ui/message_dialog.h"
#include "ui/window_places.h"

namespace tarnwick {

namespace {

const char kPluginName[] = TARNWICK_PRODUCT_NAME;
const char kPluginSignature[] = "elmsworth.projects.tarnwick";
const char kPluginDescription[] = "A plug-in that controls XPlane from Flight data.";

XPLMMenuID PluginMenu = nullptr;
// From X-Plane 11 on, two loops run every frame: before the flight model
// the window work and the playback clock, after it the writing of the frame,
// so the simulator's model cannot move the aircraft before the frame is
// drawn; below, the seed's one callback before the flight model does all.
XPLMFlightLoopID BeforeFrameLoop = nullptr;
XPLMFlightLoopID FrameLoop = nullptr;
// Every frame.
constexpr float kEveryFrame = -1.0f;

void CopyIdentity(char *outName, char *outSignature, char *outDescription) {
    std::memcpy(outName, kPluginName, sizeof kPluginName);
    std::memcpy(outSignature, kPluginSignature, sizeof kPluginSignature);
    std::memcpy(outDescription, kPluginDescription, sizeof kPluginDescription);
}

void MenuHandler(void *menuRef, void *itemRef);
float FlightLoopCallback(float sinceLastCall, float sinceLastFlightLoop, int counter, void *refcon);

void Run();
void FlyFromHereItem();
void Quit();
void Record();
void StopRecordingItem();

bool Always() { return true; }

// The plug-in's menu, in order: the text shown, the item's reference, what
// it does, and whether this simulator offers it.
struct MenuItem {
    const char *Text;
    const char *Reference;
    void (*Pick)();
    bool (*Offered)();
};

// Pop-out needs the simulator's modern windows (X-Plane 11 on).
const MenuItem kMenuItems[] = {
    {"Run", TARNWICK_PRODUCT_NAME "Run", Run, Always},
    {"Quit", TARNWICK_PRODUCT_NAME "Quit", Quit, Always},
    {"Fly From Here", TARNWICK_PRODUCT_NAME "FlyFromHere", FlyFromHereItem, Always},
    {"Pop Out Windows", TARNWICK_PRODUCT_NAME "PopOut", PopOutWindows, AreWindowsModern},
    {"Windows Into Simulator", TARNWICK_PRODUCT_NAME "IntoSimulator", BringWindowsIntoSimulator, AreWindowsModern},
    {"Record", TARNWICK_PRODUCT_NAME "Record", Record, Always},
    {"Stop Recording", TARNWICK_PRODUCT_NAME "StopRecording", StopRecordingItem, Always},
};

void InstallMenu() {
    XPLMMenuID pluginsMenu = XPLMFindPluginsMenu();
    const int item = XPLMAppendMenuItem(pluginsMenu, kPluginName, nullptr, 1);
    PluginMenu = XPLMCreateMenu(kPluginName, pluginsMenu, item, MenuHandler, nullptr);
    for (const MenuItem &entry : kMenuItems)
        if (entry.Offered()) XPLMAppendMenuItem(PluginMenu, entry.Text, const_cast<char *>(entry.Reference), 1);
}

// The wheels' height is measured while the aircraft is still the user's.
void TakeAircraft() {
    MeasureWheelsHeight();
    SetOverrides(true);
}

// While recording, Run shows the control window but leaves the aircraft to
// the user: playback takes it when the recording stops.
void Run() {
    // First, so that the windows open where VR puts them.
    FollowVRAtRun();
    if (!AreWindowsInUse()) {
        BuildWindows();
        ReadInitialAircraftValues();
        ClearSegmentMarks();
    } else {
        ShowControlWindow();
    }
    if (!IsRecording()) TakeAircraft();
}

// Recording is of the user's own flight: not while playback holds the aircraft.
void Record() {
    if (IsRecording()) return;
    if (IsAircraftHeld()) {
        ShowMessage(Message::RecordWhilePlaying);
        return;
    }
    if (!StartRecording()) ShowMessage(Message::FolderPathTooLong);
    RefreshFileCaption();
}

// A control window shown while recording (Run) takes the aircraft now.
void EndRecording() {
    StopRecording();
    RefreshFileCaption();
    if (AreWindowsInUse() && IsControlWindowShown() && !IsAircraftHeld()) TakeAircraft();
}

void StopRecordingItem() {
    if (IsRecording()) EndRecording();
}

// Stops playback, lowers the gear and gives the aircraft back to the
// simulator's own flight model and controls. An aircraft already handed
// back (the close box) is the user's: nothing is written to it.
void HandBackAircraft() {
    StopPlaybackSilently();
    if (!IsAircraftHeld()) return;
    LowerGear();
    SetOverrides(false);
}

void Quit() {
    StopRecording();
    if (!AreWindowsInUse()) return;
    // A save still writing is finished first: its file appears whole.
    WaitForSegmentSaves();
    HandBackAircraft();
    SaveWindowPlaces();
    RetireWindows();
}

// The pilot takes the controls where the recording stands; the windows stay.
void FlyFromHereItem() {
    if (!AreWindowsInUse()) return;
    FlyFromHere();
}

void HandleMenuItem(const char *item) {
    if (item == nullptr) return;
    for (const MenuItem &entry : kMenuItems)
        if (std::strcmp(item, entry.Reference) == 0) {
            if (entry.Offered()) entry.Pick();
            return;
        }
}

// What went wrong with the recording, for the user.
void ReportRecordingProblem() {
    switch (TakeRecordingProblem()) {
    case RecordingProblem::None: return;
    case RecordingProblem::NotWritten: ShowMessage(Message::RecordingNotWritten); return;
    case RecordingProblem::Full: ShowMessage(Message::RecordingFull); return;
    }
}

// Once a call: the recording's caption and problems.
void FollowRecording() {
    ReportRecordingProblem();
    RefreshFileCaption();
}

void MenuHandler(void * /*menuRef*/, void *itemRef) {
    GuardHostCall([itemRef] { HandleMenuItem(static_cast<const char *>(itemRef)); });
}

// What every flight-loop call does first: closed dialogs go, a save that
// finished on the worker thread is reported, and the recording's caption and
// problems are shown.
void TidyUp() {
    DestroyClosingMessageDialog();
    DestroyClosingFileDialog();
    ShowSaveProgress();
    FollowRecording();
}

float RunFlightLoop() {
    TidyUp();
    if (!CurrentPosition().Running) return 1.0f;
    PlaybackTick(ReadTimeMultiplier(), IsLoopingOn());
    return static_cast<float>(1.0 / static_cast<double>(RecordsPerSecond));
}

float FlightLoopCallback(float, float, int, void *) {
    // After a fault the next call comes a second later.
    return GuardHostCall(1.0f, [] { return RunFlightLoop(); });
}

// Every frame before the flight model: the window work, and the playback
// time moves on by the time the simulator passed.
float RunBeforeFrameLoop(float sinceLastCall) {
    TidyUp();
    if (CurrentPosition().Running) AdvancePlaybackFrame(sinceLastCall, ReadTimeMultiplier(), IsLoopingOn());
    return kEveryFrame;
}

float BeforeFrameLoopCallback(float sinceLastCall, float, int, void *) {
    return GuardHostCall(kEveryFrame, [sinceLastCall] { return RunBeforeFrameLoop(sinceLastCall); });
}

// Every frame after the flight model: only the frame is written.
float FrameLoopCallback(float, float, int, void *) {
    return GuardHostCall(kEveryFrame, [] {
        WriteDueFrame();
        return kEveryFrame;
    });
}

XPLMFlightLoopID StartFrameLoop(XPLMFlightLoopPhaseType phase, XPLMFlightLoop_f callback) {
    XPLMCreateFlightLoop_t loop{};
    loop.structSize = static_cast<int>(sizeof loop);
    loop.phase = phase;
    loop.callbackFunc = callback;
    loop.refcon = nullptr;
    XPLMFlightLoopID id = XPLMCreateFlightLoop(&loop);
    XPLMScheduleFlightLoop(id, kEveryFrame, 1);
    return id;
}

void StartFlightLoop() {
    if (!IsXPlane11OrLater()) {
        XPLMRegisterFlightLoopCallback(FlightLoopCallback, 1.0f, nullptr);
        return;
    }
    BeforeFrameLoop = StartFrameLoop(xplm_FlightLoop_Phase_BeforeFlightModel, BeforeFrameLoopCallback);
    FrameLoop = StartFrameLoop(xplm_FlightLoop_Phase_AfterFlightModel, FrameLoopCallback);
}

void StopFlightLoop() {
    if (FrameLoop == nullptr) {
        XPLMUnregisterFlightLoopCallback(FlightLoopCallback, nullptr);
        return;
    }
    XPLMDestroyFlightLoop(BeforeFrameLoop);
    XPLMDestroyFlightLoop(FrameLoop);
    BeforeFrameLoop = FrameLoop = nullptr;
}

// Paths in the system's own form (UTF-8), so that any folder name opens.
void AskForNativePaths() {
    const char kNativePaths[] = "XPLM_USE_NATIVE_PATHS";
    if (IsXPlane11OrLater() && XPLMHasFeature(kNativePaths)) XPLMEnableFeature(kNativePaths, 1);
}

// Caught faults go to the log as well as to the user.
void ReportCaughtFault(const char *what) {
    LogInternalError(what);
    ShowFault(what);
}

}  // namespace

bool StartPlugin(char *outName, char *outSignature, char *outDescription) {
    SetFaultReporter(ReportCaughtFault);
    ReadSimulatorVersion();
    LogVersions();
    AskForNativePaths();
    StartWindowPlaces();
    BuildPluginDirectory();
    CopyIdentity(outName, outSignature, outDescription);
    InstallMenu();
    ResetWindowState();
    LookUpDatarefs();
    ResetPlayback();
    StartFlightLoop();
    // Below X-Plane 11 the seed's record buffer; from 11 on files are mapped.
    StartDataFileStore(IsXPlane11OrLater() ? StoreKind::Mapping : StoreKind::Buffer);
    RecoverLeftoverRecordings();
    return true;
}

// Disabled, the plug-in holds nothing: the aircraft is the simulator's and
// the windows are closed until the next Run shows the control window again.
void DisablePlugin() {
    WaitForSegmentSaves();
    FinishRecordingsNow();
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
    FinishRecordingsNow();
    if (AreWindowsInUse()) {
        HandBackAircraft();
        SaveWindowPlaces();
    }
    StopFlightLoop();
    ReleaseGroundProbe();
    StopDataFileStore();
    DestroyWindows();
    DestroyMessageDialog();
    DestroyFileDialog();
}

// Only the user's aircraft (index 0) counts: other indices are aircraft that
// traffic plug-ins drive.
void ReceiveHostMessage(XPLMPluginID sender, int message, void *param) {
    if (sender != XPLM_PLUGIN_XPLANE) return;
    if (message == XPLM_MSG_ENTERED_VR) EnterVR();
    if (message == XPLM_MSG_EXITING_VR) LeaveVR();
    if (message != XPLM_MSG_PLANE_LOADED) return;
    if (reinterpret_cast<std::intptr_t>(param) != 0) return;
    NotePlaneReloaded();
    if (!AreWindowsInUse()) return;
    ReadInitialAircraftValues();
    // Closed windows mean the user gave the aircraft back: it stays theirs.
    if (!IsControlWindowShown()) return;
    MeasureWheelsHeight();
    SetOverrides(true);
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

PLUGIN_API void XPluginReceiveMessage(XPLMPluginID inFrom, int inMessage, void *inParam) {
    tarnwick::GuardHostCall([&] { tarnwick::ReceiveHostMessage(inFrom, inMessage, inParam); });
}
