/*
 * Counts comparisons of expected and received values and keeps details of those that fail. A
 * passed check adds to made_ alone, while a failed one goes through Fail, which adds to both made_
 * and failed_. Slots given to LeaveOut are skipped from the next tick on and are never put back.
 */
#include "checks.h"

namespace tarnwick::play {

std::string CheckedName(const CheckedDataref &dataref) {
    std::string name = dataref.name;
    if (dataref.element >= 0) name += "[" + std::to_string(dataref.element) + "]";
    return name;
}

void Checker::CheckTick(std::uint64_t tick, long dataPoint, const SimulatorValues &expected,
                        const SimulatorValues &received) {
    for (std::size_t i = 0; i < kCheckedCount; ++i) {
        if (leftOut_[i]) continue;
        if (SameValue(expected[i], received[i])) {
            ++made_;
            continue;
        }
        Fail(tick, dataPoint, CheckedName(kCheckedDatarefs[i]), expected[i], received[i]);
    }
}

void Checker::LeaveOut(const std::vector<std::size_t> &slots) {
    for (std::size_t slot : slots)
        if (slot < kCheckedCount) leftOut_[slot] = true;
}

void Checker::Check(std::uint64_t tick, long dataPoint, const std::string &what, double expected, double received,
                    bool holds) {
    // Fail counts the check as made itself, so returning here avoids counting it twice.
    if (!holds) return Fail(tick, dataPoint, what, expected, received);
    ++made_;
}

void Checker::Fail(std::uint64_t tick, long dataPoint, const std::string &what, double expected, double received) {
    ++made_;
    ++failed_;
    // Details stop after kKeptFailures entries; the counts by value below go on.
    if (first_.size() < kKeptFailures) first_.push_back({tick, dataPoint, what, expected, received});
    for (auto &value : byValue_)
        if (value.first == what) return static_cast<void>(++value.second);
    byValue_.emplace_back(what, 1);
}

}  // namespace tarnwick::play
