#pragma once
// Writes frames into the simulator's datarefs, and hands the aircraft to the
// plug-in and back through the override datarefs.
#include "playback/simulator_frame.h"

namespace tarnwick {

// Writes every value of frame, in one fixed order (111 host calls).
void WriteFrame(const SimulatorFrame &frame);
// True hands the aircraft to the plug-in, false gives it back to the simulator.
void SetOverrides(bool on);
// Puts the gear handle down and the gear out, as the aircraft is handed back.
void LowerGear();

}  // namespace tarnwick
