#pragma once
// The simulator's own clock in the X-Plane profiles: pause, its own replay
// and time acceleration. Frames and flight loops go on while paused and in
// replay, told wall time; what the clock decides is how far the simulated
// world moves in a frame:
//  - paused (sim/time/paused): not at all;
//  - in replay (sim/time/is_in_replay): the replay draws the aircraft, the
//    flight model does not fly it;
//  - otherwise sim/time/sim_speed times the frame's time.
// sim/time/total_running_time_sec advances with the simulated time (not in a
// pause).
#include "dataref_store.h"

namespace simhost {

class SimulatorClock {
public:
    void Configure(DatarefStore &store);
    // One frame of wall seconds: the simulated seconds it advances the
    // clock by, and the seconds the flight model flies the aircraft.
    struct Step {
        double simulated = 0;
        double flown = 0;
    };
    Step Advance(double wallSeconds);
    void Forget(const Dataref &ref);

private:
    Dataref *paused_ = nullptr, *inReplay_ = nullptr, *speed_ = nullptr, *runningTime_ = nullptr;
    // The time in full precision: the published float, summed frame by frame,
    // would drift from the frames' time by more than a frame within the hour.
    double runningSeconds_ = 0;
};

}  // namespace simhost
