#pragma once
// Where the plug-in's windows open and show. From X-Plane 11 on they are the
// simulator's modern windows: they follow the user's interface scale, open
// inside the desktop's global bounds, pop out into windows of their own, go
// into VR while the user is there and come back where they were, and the
// control window and the data windows reopen where the user left them, in
// this session and the next. Below X-Plane 11 every window opens at its
// fixed place, as it always did.
#include <XPWidgetDefs.h>

#include "ui/window_preferences.h"

namespace tarnwick {

enum class PluginWindow { Control, FlightData, EngineData, FileDialog, MessageDialog };

// At start, before any widget is made: asks for modern windows where the
// simulator has them, and reads where the windows were left.
void StartWindowPlaces();
// True when the windows are modern windows (the pop-out menu items apply).
bool AreWindowsModern();

// The rectangle a window opens at, given its fixed place: that place below
// X-Plane 11; from 11 on the remembered place, else the fixed place when it
// lies inside the desktop, else the same place from the main monitor's top
// left; always inside the desktop.
WindowRect OpeningPlace(PluginWindow which, const WindowRect &fixedPlace);
// A window just built: shown where it belongs (in VR while VR is on, else
// popped out or in the simulator as it was left). The control window and the
// data windows are kept until ReleaseWindow.
void AdoptWindow(PluginWindow which, XPWidgetID window);
// A kept window that was just shown: it goes where it belongs.
void WindowShown(PluginWindow which);
// A kept window about to be destroyed: its place is remembered.
void ReleaseWindow(PluginWindow which);
// Writes where the kept windows are to the preferences (at Quit and at stop).
void SaveWindowPlaces();

// The menu's "Pop Out Windows" and "Windows Into Simulator": the shown
// windows go into system windows of their own, or back into the simulator.
void PopOutWindows();
void BringWindowsIntoSimulator();
// The user put on or took off the headset (the simulator's messages), or
// Run found VR already on: the shown windows go into VR or come back.
void EnterVR();
void LeaveVR();
void FollowVRAtRun();

}  // namespace tarnwick
