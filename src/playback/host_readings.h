#pragma once
// What a frame needs from the simulator, read before the frame is made.
#include "playback/simulator_frame.h"

namespace tarnwick {

// The throttle limits, fresh, and the ground elevation where the simulator
// version takes recorded altitudes above the ground (below 800).
HostReadings ReadHostReadings();
// The aircraft's control travel as read when the windows were built.
AircraftLimits ReadAircraftLimits();

}  // namespace tarnwick
