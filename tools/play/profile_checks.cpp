/*
 * Holds what the simulator contains to what the recording says, in the ways that differ between
 * profiles. The constructor builds a table of datarefs with their handles and labels, and Check
 * walks that table each tick, comparing every entry with ExpectedQuantity or, for the climb, with
 * the range from ClimbRatesAround. In smooth profiles it then holds position and attitude to the
 * curve through up to four records. The handles belong to the host they were looked up in, so an
 * object must be built anew after a host reset.
 */
#include "profile_checks.h"

#include <algorithm>
#include <cmath>

#include "curve_reader.h"
#include "common/units.h"

namespace tarnwick::play {

using namespace tarnwick::units;
namespace {

using simhost::Profile;
using Quantity = ProfileChecks::Quantity;

const char *const kEngine = "sim/flightmodel/engine/";
constexpr double kFeetPerMinutePerMetrePerSecond = 60.0 / 0.3048;
constexpr std::size_t kAttitudeSlots[] = {3, 4, 5};  // theta, phi, psi in SimulatorValues

bool IsSmooth(Profile profile) { return profile != Profile::Legacy; }

}  // namespace

// Altitude steps of 0.3, 0.4 and 0.5 ft between four records are 450, 600 and 750 ft/min. The
// spread of 300 widens the range by 75 + 1 on each side, giving 374 to 826 ft/min.
RateRange ClimbRatesAround(const RecordedValues *previous, const RecordedValues &from, const RecordedValues &to,
                           const RecordedValues *afterNext) {
    // Records are 1/25 s apart, so feet per record times 25 times 60 is feet per minute.
    constexpr double kFeetPerMinutePerRecord = 25.0 * 60.0;
    const double step = (to.altitudeFeet - from.altitudeFeet) * kFeetPerMinutePerRecord;
    // At the flight's start or end the missing neighbour counts as the middle step and so does not
    // stretch the range. With both missing, only the fixed tolerance is left around it.
    const double before = previous != nullptr ? (from.altitudeFeet - previous->altitudeFeet) * kFeetPerMinutePerRecord
                                              : step;
    const double after = afterNext != nullptr ? (afterNext->altitudeFeet - to.altitudeFeet) * kFeetPerMinutePerRecord
                                              : step;
    const double low = std::min({before, step, after}), high = std::max({before, step, after});
    const double widen = 0.25 * (high - low) + kVerticalSpeedToleranceFpm;
    return {low - widen, high + widen};
}

double ExpectedQuantity(Quantity quantity, const RecordedValues &record, int engine, const ThrottleLimits &limits) {
    // Scalars come with engine -1, which the clamp turns into a valid index; their cases do not
    // use it.
    const auto e = static_cast<std::size_t>(std::clamp(engine, 0, kEngines - 1));
    switch (quantity) {
    case Quantity::ClimbRate: return 0;  // not a record's: see ClimbRatesAround
    case Quantity::FuelFlow:
        // Divided in double and then rounded to float, so the expected value has no more precision
        // than a float dataref can hold.
        return static_cast<float>(static_cast<double>(record.fuelFlow[e]) / kRecordFuelFlowPerKilogramPerSecond);
    case Quantity::EgtCelsius: return record.egt[e];
    case Quantity::ThrottleUsed: return ScaledThrottle(record.throttle[e], limits);
    case Quantity::FixedMass: return record.fixedMass;
    case Quantity::FuelMass1: return record.fuelMass[0];
    case Quantity::FuelMass2: return record.fuelMass[1];
    case Quantity::FuelMass3: return record.fuelMass[2];
    case Quantity::JettisonMass: return record.jettisonMass;
    }
    return 0;
}

// For the legacy profile the table, the own slots and the true heading's handle stay empty, and
// Check then does nothing.
ProfileChecks::ProfileChecks(Profile profile) : smooth_(IsSmooth(profile)) {
    // The legacy simulator keeps the seed's checks (simulator_values.h) and nothing more.
    if (profile == Profile::Legacy) return;
    const std::string engine = kEngine;
    // The vertical speed indicator shows the record (cockpit_checks.h); the
    // simulator's own vertical speed follows the velocity written.
    Add("sim/flightmodel/position/vh_ind", -1, Quantity::ClimbRate);
    const std::string egt = profile == Profile::XPlane12 ? "sim/flightmodel2/engines/EGT_deg_cel"
                                                         : engine + "ENGN_EGT_c";
    for (int e = 0; e < kEngines; ++e) {
        Add(engine + "ENGN_FF_", e, Quantity::FuelFlow);
        Add(egt, e, Quantity::EgtCelsius);
        Add(engine + "ENGN_thro_use", e, Quantity::ThrottleUsed);
    }
    const std::string weights = "sim/flightmodel/weight/";
    Add(weights + "m_fixed", -1, Quantity::FixedMass);
    Add(weights + "m_fuel1", -1, Quantity::FuelMass1);
    Add(weights + "m_fuel2", -1, Quantity::FuelMass2);
    Add(weights + "m_fuel3", -1, Quantity::FuelMass3);
    Add(weights + "m_jettison", -1, Quantity::JettisonMass);
    for (std::size_t axis = 0; axis < 3; ++axis)
        attitudeLabels_[axis] = CheckedName(kCheckedDatarefs[kAttitudeSlots[axis]]) + " between data points";
    const char kTrueHeading[] = "sim/flightmodel/position/true_psi";
    trueHeading_ = simhost::DriverDataref(kTrueHeading);
    // Replaces the label the loop has just made from slot 5, because the heading is read from this
    // dataref and not from that slot.
    attitudeLabels_[2] = std::string(kTrueHeading) + " between data points";
    // These slots lie between two records during smooth playback, so an exact comparison with the
    // shown record would fail on a correct flight.
    if (smooth_) ownSlots_ = {kLatitudeIndex, kLongitudeIndex, kElevationIndex, 3, 4, 5};
}

// Looks the handle up once, so that a tick costs no search by name. A dataref that is not found is
// still added, with a null handle, and Check reports it. Element 1 of a name is labelled name[1].
void ProfileChecks::Add(const std::string &name, int element, Quantity quantity) {
    const std::string label = element >= 0 ? name + "[" + std::to_string(element) + "]" : name;
    added_.push_back({name, label, element, quantity, simhost::DriverDataref(name)});
}

double ProfileChecks::Read(const Added &added) const {
    if (added.element < 0) return simhost::ReadNumber(added.dataref);
    // Starts at zero, so an element the host does not fill reads as 0.
    float elements[kEngines] = {};
    simhost::ReadFloats(added.dataref, elements, kEngines);
    return elements[added.element];
}

std::vector<std::string> ProfileChecks::CheckedNames() const {
    std::vector<std::string> names;
    for (const Added &added : added_) names.push_back(added.label);
    return names;
}

void ProfileChecks::Check(Checker &checker, std::uint64_t tick, long dataPoint, const RecordedValues &shown,
                          const RecordedValues &next, const RecordedValues *previous, const RecordedValues *afterNext,
                          const ThrottleLimits &limits, const SimulatorValues &received) const {
    for (const Added &added : added_) {
        const std::string &name = added.label;
        // A missing dataref is a failure on every tick, not a check left out: otherwise a renamed
        // dataref would pass unnoticed.
        if (added.dataref == nullptr) {
            checker.Fail(tick, dataPoint, name + " is not published", 0, 0);
            continue;
        }
        const double value = Read(added);
        if (added.quantity == Quantity::ClimbRate) {
            const RateRange rates = ClimbRatesAround(previous, shown, next, afterNext);
            const double feetPerMinute = value * kFeetPerMinutePerMetrePerSecond;
            // The middle of the range is passed only as the expected figure to report; the verdict
            // comes from the range itself.
            checker.Check(tick, dataPoint, name + " (ft/min)", 0.5 * (rates.low + rates.high), feetPerMinute,
                          feetPerMinute >= rates.low && feetPerMinute <= rates.high);
            continue;
        }
        const double expected = ExpectedQuantity(added.quantity, shown, added.element, limits);
        checker.Check(tick, dataPoint, name, expected, value, SameValue(static_cast<float>(expected), value));
    }
    // What follows needs trueHeading_ and the attitude labels, which the constructor fills only
    // for smooth profiles.
    if (!smooth_) return;
    const PositionVerdict position = CheckPositionOnCurve(previous, shown, next, afterNext, received[kLatitudeIndex],
                                                          received[kLongitudeIndex], received[kElevationIndex]);
    if (position.Holds()) {
        checker.Check(tick, dataPoint, std::string(), 0, position.distanceMetres, true);
    } else {
        checker.Fail(
            tick, dataPoint,
            "metres off the curve between data points (tolerance " + std::to_string(position.toleranceMetres) + " m)",
            0, position.distanceMetres);
    }
    // Where a neighbour is missing, the nearer end of the segment is repeated, so each axis has
    // four angles even at the flight's ends.
    const double before[] = {previous ? previous->pitch : shown.pitch, previous ? previous->roll : shown.roll,
                             previous ? previous->heading : shown.heading};
    const double from[] = {shown.pitch, shown.roll, shown.heading};
    const double to[] = {next.pitch, next.roll, next.heading};
    const double after[] = {afterNext ? afterNext->pitch : next.pitch, afterNext ? afterNext->roll : next.roll,
                            afterNext ? afterNext->heading : next.heading};
    // Pitch and roll come from the values already read this tick. The heading is read separately,
    // since its slot in `received` holds psi.
    const double flown[] = {received[kAttitudeSlots[0]], received[kAttitudeSlots[1]],
                            simhost::ReadNumber(trueHeading_)};
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const AngleVerdict verdict = CheckAngleBetween(before[axis], from[axis], to[axis], after[axis], flown[axis]);
        checker.Check(tick, dataPoint, attitudeLabels_[axis], from[axis], flown[axis], verdict.holds);
    }
}

}  // namespace tarnwick::play
