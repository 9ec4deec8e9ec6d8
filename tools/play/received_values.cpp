/*
 * Collects the simulator's values for the entries of kCheckedDatarefs. The constructor groups the
 * entries into sources by dataref name, Resolve looks up a handle for each source, and Read goes
 * through the handles to fill the slots.
 */
#include "received_values.h"

#include <stdexcept>

namespace tarnwick::play {
namespace {

constexpr int kMostElements = 16;

}  // namespace

ReceivedReader::ReceivedReader() {
    for (std::size_t slot = 0; slot < kCheckedCount; ++slot) {
        const CheckedDataref &dataref = kCheckedDatarefs[slot];
        const bool array = dataref.element >= 0;
        // Only neighbours are joined, so the elements of one array must stand together in the
        // table for it to be read once.
        if (sources_.empty() || sources_.back().name != dataref.name) sources_.push_back({dataref.name, array, {}});
        sources_.back().slots.push_back(slot);
    }
    Resolve();
}

void ReceivedReader::Resolve() {
    for (Source &source : sources_) {
        source.dataref = simhost::DriverDataref(source.name);
        if (source.dataref == nullptr) throw std::invalid_argument("the simulator has no dataref " + source.name);
    }
}

SimulatorValues ReceivedReader::Read() const {
    SimulatorValues values{};
    for (const Source &source : sources_) {
        if (!source.array) {
            values[source.slots.front()] = simhost::ReadNumber(source.dataref);
            continue;
        }
        float elements[kMostElements] = {};
        const int count = simhost::ReadFloats(source.dataref, elements, kMostElements);
        for (std::size_t slot : source.slots) {
            const int element = kCheckedDatarefs[slot].element;
            // An element at or past the returned count reads as 0.0, not as an error.
            values[slot] = element < count ? elements[element] : 0.0;
        }
    }
    return values;
}

}  // namespace tarnwick::play
