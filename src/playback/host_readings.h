#pragma once
// What a frame needs from the simulator, read before the frame is made.
#include "playback/simulator_frame.h"

namespace tarnwick {

// The throttle limits, fresh, and the ground elevation where the simulator
// version takes recorded altitudes above the ground (below 800).
HostReadings ReadHostReadings();
// The aircraft's control travel as read when the windows were built.
AircraftLimits ReadAircraftLimits();

// The simulator's clock as playback follows it (X-Plane 11 and later; below,
// never paused, never in replay, speed 1).
struct SimulatorClock {
    bool Paused;    // the user paused the simulator
    bool InReplay;  // the simulator plays its own replay
    int Speed;      // time acceleration, 1 or more
};
SimulatorClock ReadSimulatorClock();

}  // namespace tarnwick
