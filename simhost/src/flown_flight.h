#pragma once
// A flight the simulator flies as its own (driver.h, FlyFlight): each frame
// the flight's datarefs take its values at the simulator's time.
#include <vector>

#include "dataref_store.h"

namespace simhost {

class FlownFlightModel {
public:
    // Resolves the flight's datarefs in the store (throws for an unknown one).
    void Fly(FlownFlight flight, DatarefStore &store);
    bool Flying() const { return !keys_.empty(); }
    // Sets every dataref of the flight to its value at these seconds of
    // simulator time; returns them so the model takes them as its own.
    const std::vector<Dataref *> &Step(double seconds);
    // The dataref is going away.
    void Forget(const Dataref &ref);

private:
    struct Target {
        Dataref *ref = nullptr;
        int element = -1;
        FlownMotion motion = FlownMotion::Smooth;
    };
    void Set(const Target &target, double value);

    double start_ = 0.0, keySeconds_ = 0.04;
    std::vector<Target> targets_;
    std::vector<Dataref *> touched_;
    std::vector<std::vector<double>> keys_;
};

}  // namespace simhost
