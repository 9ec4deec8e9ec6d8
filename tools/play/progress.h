#pragma once
// Progress of one flight on standard error: a bar redrawn in place on a
// terminal, a plain line every tenth of the way in a pipe.
#include <chrono>
#include <string>

namespace tarnwick_play {

class Progress {
public:
    Progress(std::string name, long lastDataPoint, double flightSeconds, bool terminal, bool quiet);
    // At most a few times a wall second; cheap to call on every tick.
    void Update(long dataPoint, double simulatedSeconds);
    void Finish();

private:
    void DrawBar(long dataPoint, double simulatedSeconds, double fraction);

    std::string name_;
    long last_;
    double flightSeconds_;
    bool terminal_, quiet_;
    std::chrono::steady_clock::time_point start_, lastDrawn_;
    int nextTenth_ = 1;
    bool drawn_ = false;
    unsigned calls_ = 0;
};

}  // namespace tarnwick_play
