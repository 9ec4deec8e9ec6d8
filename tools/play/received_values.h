#pragma once
// Reads the checked datarefs from the simulated host, each array once.
#include <string>
#include <vector>

#include "simulator_values.h"

namespace tarnwick_play {

class ReceivedReader {
public:
    ReceivedReader();
    SimulatorValues Read() const;

private:
    struct Source {
        std::string name;
        bool array;
        std::vector<std::size_t> slots;  // indices into SimulatorValues
    };
    std::vector<Source> sources_;
};

}  // namespace tarnwick_play
