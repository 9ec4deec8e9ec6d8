#pragma once
// Writes frames into the simulator's datarefs, and hands the aircraft to the
// plug-in and back through the override datarefs.
#include "playback/simulator_frame.h"

namespace tarnwick {

// Writes every value of frame, in one fixed order (111 host calls below
// X-Plane 11). From X-Plane 11 on it writes no dataref that simulator lacks
// or makes read-only, and adds the aircraft's velocity, the values the
// engines use, the temperatures in degrees C, the toe brakes and what the
// cockpit shows (cockpit_writer.h).
void WriteFrame(const SimulatorFrame &frame);
// True hands the aircraft to the plug-in, false gives it back to the
// simulator: the seven overrides, and from X-Plane 11 on the overrides of
// what the frame writes (the control surfaces and propeller modes among
// them). Only element 0 (the user's aircraft) of the plane path override is
// written; the others belong to traffic plug-ins.
void SetOverrides(bool on);
// True from SetOverrides(true) to SetOverrides(false): the aircraft is the plug-in's.
bool IsAircraftHeld();
// Puts the gear handle down and the gear out, as the aircraft is handed back.
void LowerGear();

}  // namespace tarnwick
