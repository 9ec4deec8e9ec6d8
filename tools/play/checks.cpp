#include "checks.h"

namespace tarnwick_play {

std::string CheckedName(const CheckedDataref &dataref) {
    std::string name = dataref.name;
    if (dataref.element >= 0) name += "[" + std::to_string(dataref.element) + "]";
    return name;
}

void Checker::CheckTick(std::uint64_t tick, long dataPoint, const SimulatorValues &expected,
                        const SimulatorValues &received) {
    for (std::size_t i = 0; i < kCheckedCount; ++i) {
        if (SameValue(expected[i], received[i])) {
            ++made_;
            continue;
        }
        Fail(tick, dataPoint, CheckedName(kCheckedDatarefs[i]), expected[i], received[i]);
    }
}

void Checker::Fail(std::uint64_t tick, long dataPoint, const std::string &what, double expected, double received) {
    ++made_;
    ++failed_;
    if (first_.size() < kKeptFailures) first_.push_back({tick, dataPoint, what, expected, received});
}

}  // namespace tarnwick_play
