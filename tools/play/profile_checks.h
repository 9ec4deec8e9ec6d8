#pragma once
// The checks that depend on the simulator profile played in, beyond the
// values every profile checks (simulator_values.h). In X-Plane 11 and 12:
// the simulator's own vertical speed (vh_ind), fuel flow, exhaust temperature (°C), the throttle
// the engine uses and the weights (sim/flightmodel/weight/), each under the
// dataref that version holds it in; the legacy simulator keeps the seed's
// checks only. In the
// X-Plane profiles the plug-in plays smoothly, so position and attitude are
// held to the curve between the records around the playback time
// (curve_reader.h), the heading as true_psi (psi is the local frame's), and
// vertical speed to the range between those records;
// everything else is held exactly to the record shown.
#include <cstdint>
#include <string>
#include <vector>

#include "checks.h"
#include "flight_file.h"
#include "simhost/driver.h"
#include "simulator_values.h"

namespace tarnwick::play {

class ProfileChecks {
public:
    // Resolves the datarefs in the host as it is now (after its reset).
    explicit ProfileChecks(simhost::Profile profile);

    // Playback in this profile is smooth: positions between the records.
    bool Smooth() const { return smooth_; }
    // Slots of SimulatorValues that this profile checks its own way (or not
    // at all), so the exact per-record comparison leaves them out.
    const std::vector<std::size_t> &OwnSlots() const { return ownSlots_; }
    // The checks of one tick: the record shown and the next one (the same at
    // the flight's end), and what the simulator holds.
    void Check(Checker &checker, std::uint64_t tick, long dataPoint, const RecordedValues &shown,
               const RecordedValues &next, const RecordedValues *previous, const RecordedValues *afterNext,
               const ThrottleLimits &limits, const SimulatorValues &received) const;
    // The names of the datarefs these checks read, for messages and tests.
    std::vector<std::string> CheckedNames() const;

    enum class Quantity {
        ClimbRate,     // vh_ind (m/s), derived by the simulator from local_vy: the climb between the records
        FuelFlow,      // the record's ÷ 12000
        EgtCelsius,    // the record's
        ThrottleUsed,  // scaled as the throttle is
        FixedMass,
        FuelMass1,
        FuelMass2,
        FuelMass3,
        JettisonMass,
    };

private:
    struct Added {
        std::string name;
        std::string label;  // with the element
        int element;        // -1 for a scalar
        Quantity quantity;
        XPLMDataRef dataref;
    };
    void Add(const std::string &name, int element, Quantity quantity);
    double Read(const Added &added) const;

    bool smooth_ = false;
    std::vector<std::size_t> ownSlots_;
    std::vector<Added> added_;
    std::string attitudeLabels_[3];
    // psi is measured in the simulator's local frame: the true heading is true_psi.
    XPLMDataRef trueHeading_ = nullptr;
};

// What a quantity should be for a record (engine: the element).
double ExpectedQuantity(ProfileChecks::Quantity quantity, const RecordedValues &record, int engine,
                        const ThrottleLimits &limits);

// Vertical speed follows the velocity the plug-in writes from the positions
// around the playback time, so it is held to the climb rates between the
// records around the shown one (before it, to the next, after the next),
// widened by a quarter of their spread (the slope of a C1 curve through them
// overshoots its chords by at most that) and by this much for float rounding.
constexpr double kVerticalSpeedToleranceFpm = 1.0;

struct RateRange {
    double low = 0, high = 0;
};
// ft/min; previous and afterNext may be null at the flight's ends.
RateRange ClimbRatesAround(const RecordedValues *previous, const RecordedValues &from, const RecordedValues &to,
                           const RecordedValues *afterNext);

}  // namespace tarnwick::play
