#include "received_values.h"

#include "simhost/driver.h"

namespace tarnwick_play {

ReceivedReader::ReceivedReader() {
    for (std::size_t slot = 0; slot < kCheckedCount; ++slot) {
        const CheckedDataref &dataref = kCheckedDatarefs[slot];
        const bool array = dataref.element >= 0;
        if (sources_.empty() || sources_.back().name != dataref.name) sources_.push_back({dataref.name, array, {}});
        sources_.back().slots.push_back(slot);
    }
}

SimulatorValues ReceivedReader::Read() const {
    SimulatorValues values{};
    for (const Source &source : sources_) {
        if (!source.array) {
            values[source.slots.front()] = simhost::GetDatarefNumber(source.name);
            continue;
        }
        const std::vector<float> elements = simhost::GetDatarefFloats(source.name);
        for (std::size_t slot : source.slots) {
            const auto element = static_cast<std::size_t>(kCheckedDatarefs[slot].element);
            values[slot] = element < elements.size() ? elements[element] : 0.0;
        }
    }
    return values;
}

}  // namespace tarnwick_play
