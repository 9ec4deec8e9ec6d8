#pragma once
// trace.csv: a header line, then one row per tick with the simulated time,
// the data point shown and every checked dataref as the simulator received it.
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "data/safe_output.h"
#include "simulator_values.h"

namespace tarnwick::play {

class TraceWriter {
public:
    explicit TraceWriter(const std::filesystem::path &path);  // throws std::runtime_error
    void AddRow(double seconds, long dataPoint, const SimulatorValues &received);
    void Commit();  // flushes, closes and renames into place

private:
    tarnwick::SafeOutput file_;
    std::string row_;
    // Most values repeat from row to row: their text is made once.
    struct LastText {
        double value = 0;
        bool made = false;
        std::string text;
    };
    std::array<LastText, kCheckedCount> last_;
};

}  // namespace tarnwick::play
