#pragma once
// The per-tick comparison of what the simulator received with what the
// shown data point's record says it should have received.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "simulator_values.h"

namespace tarnwick::play {

struct CheckFailure {
    std::uint64_t tick = 0;
    long dataPoint = 0;
    std::string what;  // the dataref (with its element), or what else was wrong
    double expected = 0, received = 0;
};

class Checker {
public:
    static constexpr std::size_t kKeptFailures = 5;

    // Compares every checked value of one tick, but for the slots left out.
    void CheckTick(std::uint64_t tick, long dataPoint, const SimulatorValues &expected,
                   const SimulatorValues &received);
    // Slots that other checks judge (smooth playback) or that are not checked.
    void LeaveOut(const std::vector<std::size_t> &slots);
    // One check judged by the caller.
    void Check(std::uint64_t tick, long dataPoint, const std::string &what, double expected, double received,
               bool holds);
    // A failure that is not a value comparison (the shown data point lies
    // outside the file, playback did not end where it should).
    void Fail(std::uint64_t tick, long dataPoint, const std::string &what, double expected, double received);

    std::uint64_t Made() const { return made_; }
    std::uint64_t Failed() const { return failed_; }
    // The first few failures, in the order they happened.
    const std::vector<CheckFailure> &FirstFailures() const { return first_; }
    // How often each value failed, in the order each first failed.
    const std::vector<std::pair<std::string, std::uint64_t>> &FailuresByValue() const { return byValue_; }

private:
    std::uint64_t made_ = 0, failed_ = 0;
    std::array<bool, kCheckedCount> leftOut_{};
    std::vector<CheckFailure> first_;
    std::vector<std::pair<std::string, std::uint64_t>> byValue_;
};

// "sim/flightmodel/engine/ENGN_N1_[2]", or the plain name of a scalar.
std::string CheckedName(const CheckedDataref &dataref);

}  // namespace tarnwick::play
