#pragma once
// Watches smooth playback frame by frame: how many frames showed the same
// position as the frame before although the records around the shown one
// are apart (the aircraft stood still in the picture while it should move).
#include <cstdint>

#include "simhost/driver.h"

namespace tarnwick::play {

class FrameWatch {
public:
    // Finds the position datarefs in the host as it is now.
    void Resolve();
    // One frame while playing; recordsMove: the shown record and the next lie apart.
    void Frame(bool recordsMove);
    std::uint64_t Frames() const { return frames_; }
    std::uint64_t Repeated() const { return repeated_; }

private:
    XPLMDataRef position_[3] = {};
    double last_[3] = {};
    bool seen_ = false;
    std::uint64_t frames_ = 0, repeated_ = 0;
};

}  // namespace tarnwick::play
