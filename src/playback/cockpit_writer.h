#pragma once
// Writes what the cockpit shows of a frame from X-Plane 11 on (the yoke and
// pedals, the control surfaces, the reversers, the vertical speed and, in
// 12, the true airspeed), and the overrides that make those writes hold.
#include "playback/simulator_frame.h"

namespace tarnwick {

// Writes frame.Cockpit; a dataref this simulator lacks gets no write, and
// neither does a value that is not a number. Nothing below X-Plane 11.
void WriteCockpit(const SimulatorFrame &frame);
// Switches the control surface and propeller mode overrides (X-Plane 11 and later).
void SetCockpitOverrides(bool on);

}  // namespace tarnwick
