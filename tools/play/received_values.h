#pragma once
// Reads the checked datarefs from the simulated host, each array once,
// through handles resolved once per host.
#include <string>
#include <vector>

#include "simhost/driver.h"
#include "simulator_values.h"

namespace tarnwick::play {

class ReceivedReader {
public:
    ReceivedReader();
    // Finds the datarefs in the host as it is now: call after each host reset.
    void Resolve();
    SimulatorValues Read() const;

private:
    struct Source {
        std::string name;
        bool array;
        std::vector<std::size_t> slots;  // indices into SimulatorValues
        XPLMDataRef dataref = nullptr;
    };
    std::vector<Source> sources_;
};

}  // namespace tarnwick::play
