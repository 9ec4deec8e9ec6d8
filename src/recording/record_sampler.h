#pragma once
// Turns the simulator's frames into records at exact 0.04 s steps of its
// time: each continuous value between the two frames around a step, each
// discrete one (switches, detents, the gear, the lights) from the later.
// Pure: frames in, records out.
#include <vector>

#include "base/conversions.h"
#include "data/data_point.h"

namespace tarnwick {

// Which frame's value a blend takes for the discrete fields.
enum class DiscreteFrom { Earlier, Later };

// The record `fraction` (0 to 1) of the way from earlier to later: numbers
// in a straight line, angles the short way round, discrete fields from the
// one named.
DataPointValues BlendRecords(const DataPointValues &earlier, const DataPointValues &later, double fraction,
                             DiscreteFrom discrete);

class RecordSampler {
public:
    // Seconds between records.
    static constexpr double Step = 1.0 / RecordsPerSecond;

    // Forgets every frame: the next one starts afresh.
    void Reset();
    // A frame the simulator showed at `seconds` of its time: appends to out
    // the records of every step up to it. A frame earlier than the last
    // (the simulator's time went back) starts afresh.
    void AddFrame(double seconds, const DataPointValues &values, std::vector<DataPointValues> &out);
    // The simulator stands still (paused, or replaying): no record covers the
    // time until the next frame added.
    void Interrupt();

private:
    bool hasFrame_ = false;
    double frameSeconds_ = 0.0;
    DataPointValues frame_{};
    long long nextStep_ = 0;  // the next record's time is nextStep_ * Step
    bool started_ = false;
};

}  // namespace tarnwick
