/*
 * Compares the aircraft's position, read from the host on each call of Frame, with the one before.
 * Resolve must run first, since Frame reads through the datarefs it looks up.
 */
#include "frame_watch.h"

namespace tarnwick::play {

void FrameWatch::Resolve() {
    const char *const names[] = {"sim/flightmodel/position/local_x", "sim/flightmodel/position/local_y",
                                 "sim/flightmodel/position/local_z"};
    for (int axis = 0; axis < 3; ++axis) position_[axis] = simhost::DriverDataref(names[axis]);
    // Forgets the last position but keeps both counters, so totals carry on across a new Resolve.
    seen_ = false;
}

void FrameWatch::Frame(bool recordsMove) {
    double now[3];
    // False on the first frame after Resolve, which has nothing to compare with and is not
    // counted.
    bool same = seen_;
    for (int axis = 0; axis < 3; ++axis) {
        now[axis] = simhost::ReadNumber(position_[axis]);
        same = same && now[axis] == last_[axis];
        last_[axis] = now[axis];
    }
    if (seen_) {
        ++frames_;
        if (same && recordsMove) ++repeated_;
    }
    seen_ = true;
}

}  // namespace tarnwick::play
