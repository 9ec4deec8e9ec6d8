/*
 * Turns a frame's wall time into simulated and flown seconds from the pause, replay and speed
 * datarefs, which Configure looks up and Forget drops when one is removed.
 */
#include "simulator_clock.h"

namespace simhost {
namespace {

bool IsSet(const Dataref *ref) { return ref != nullptr && ref->scalar != 0; }

}  // namespace

void SimulatorClock::Configure(DatarefStore &store) {
    paused_ = store.ByName("sim/time/paused");
    inReplay_ = store.ByName("sim/time/is_in_replay");
    speed_ = store.ByName("sim/time/sim_speed");
    runningTime_ = store.ByName("sim/time/total_running_time_sec");
    if (speed_ != nullptr) speed_->StoreScalar(1);
}

SimulatorClock::Step SimulatorClock::Advance(double wallSeconds) {
    Step step;
    if (IsSet(paused_)) return step;
    // A speed below 1 is no acceleration.
    const double speed = speed_ != nullptr && speed_->scalar > 1 ? speed_->scalar : 1.0;
    // At speed 4 a frame of 0.02 s simulates 0.08 s; in replay the clock still gains that 0.08 s
    // while flown stays 0.
    step.simulated = wallSeconds * speed;
    step.flown = IsSet(inReplay_) ? 0.0 : step.simulated;
    // The full-precision sum is rounded to float for the comparison below, since unrounded it
    // would differ from the published float and be replaced by it.
    if (runningTime_ != nullptr) {
        // A time set from outside is taken as it is.
        if (static_cast<float>(runningSeconds_) != runningTime_->scalar) runningSeconds_ = runningTime_->scalar;
        runningSeconds_ += step.simulated;
        runningTime_->StoreScalar(runningSeconds_);
    }
    return step;
}

void SimulatorClock::Forget(const Dataref &ref) {
    for (Dataref **own : {&paused_, &inReplay_, &speed_, &runningTime_})
        if (*own == &ref) *own = nullptr;
}

}  // namespace simhost
