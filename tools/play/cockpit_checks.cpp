/*
 * Works out from a flight record and the aircraft's travels what the cockpit should show, and
 * compares that with what the simulator reports. ReadAircraft fills aircraft_ from the simulator
 * and has to run before Check, because the travels are zero until then. Check passes the shown
 * record and aircraft_ through ExpectedCockpitFor and hands each expected and received pair to
 * Compare, which keeps the counts and reports to the Checker. In the Legacy profile active_ is
 * false, and ReadAircraft and Check return at once.
 */
#include "cockpit_checks.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "simulator_values.h"

namespace tarnwick::play {
namespace {

// About 196.85: a climb of 5 m/s becomes about 984 ft/min.
constexpr double kFeetPerMinutePerMetrePerSecond = 60.0 / 0.3048;
// Ratios and degrees are compared as floats computed the same way, within rounding.
constexpr double kFloatTolerance = 1e-5;

// A NaN fails both comparisons and comes back unchanged, so it reaches Compare, which leaves it
// out.
float Clamp(float value, float low, float high) { return value < low ? low : (value > high ? high : value); }

// The negated deflection as a ratio of the travel on its side.
float Ratio(float deflection, float up, float down) {
    // Travels are taken as positive, and a negative deflection is divided by the up travel. With
    // 20 degrees up and 15 down, -10 gives 10 / 20 = 0.5 and +10 gives -10 / 15, about -0.67.
    const float d = -deflection;
    return Clamp(d >= 0.0f ? d / up : d / down, -1.0f, 1.0f);
}

// k / N of the detent nearest the recorded angle (the lower of two as near).
float HandleAtNearestDetent(float flaps, const CockpitAircraft &aircraft) {
    // The caller makes sure there is at least one detent, as count is the divisor below. The cap
    // keeps k inside flapAngles.
    const int count = std::min(aircraft.flapDetents, simhost::kMostFlapDetents);
    int nearest = 0;
    for (int k = 1; k <= count; ++k)
        if (std::fabs(flaps - aircraft.flapAngles[k]) < std::fabs(flaps - aircraft.flapAngles[nearest])) nearest = k;
    // With angles 0, 10, 20 and 40, a recorded 15 lies 5 degrees from detents 1 and 2; the strict
    // comparison keeps 1, so the ratio is 1/3.
    return static_cast<float>(nearest) / static_cast<float>(count);
}

bool Near(double expected, double received, double tolerance) {
    // The tolerance is absolute for values up to 1 and relative above: an expected 20 degrees
    // allows 0.0002. A NaN received makes the comparison false and so counts as a mismatch.
    return std::fabs(expected - received) <= tolerance * std::fmax(1.0, std::fabs(expected));
}

float Number(const char *name) { return static_cast<float>(simhost::GetDatarefNumber(name)); }

}  // namespace

ExpectedCockpit ExpectedCockpitFor(const RecordedValues &record, const CockpitAircraft &aircraft) {
    ExpectedCockpit expected{};
    expected.yokeRoll = Ratio(record.aileron, aircraft.aileronUp, aircraft.aileronDown);
    expected.yokePitch = Ratio(record.elevator, aircraft.elevatorUp, aircraft.elevatorDown);
    expected.yokeHeading = Clamp(-record.rudder / aircraft.rudder, -1.0f, 1.0f);
    // The recorded aileron goes up for a roll right; the other one down, by
    // the same part of its own travel.
    expected.rightAileron = Clamp(record.aileron, -aircraft.aileronUp, aircraft.aileronDown);
    // With 20 degrees up and 15 down, a recorded -10 gives a yoke roll of 0.5 and so 7.5 degrees
    // on the left, opposite in sign to the right aileron.
    expected.leftAileron = expected.yokeRoll >= 0.0f ? expected.yokeRoll * aircraft.aileronDown
                                                     : expected.yokeRoll * aircraft.aileronUp;
    expected.elevator = Clamp(record.elevator, -aircraft.elevatorUp, aircraft.elevatorDown);
    expected.rudder = Clamp(record.rudder, -aircraft.rudder, aircraft.rudder);
    expected.leftSpoiler = Clamp(record.leftSpoiler, 0.0f, aircraft.spoilerUp);
    expected.rightSpoiler = Clamp(record.rightSpoiler, 0.0f, aircraft.spoilerUp);
    expected.flapHandle = aircraft.flapDetents > 0 ? HandleAtNearestDetent(record.flaps, aircraft)
                                                   : FlapDetentRatio(record.flaps);
    // Only the sign of the throttle decides: zero counts as normal thrust.
    for (int e = 0; e < kEngines; ++e) expected.propMode[e] = record.throttle[e] < 0.0f ? 3 : 1;
    expected.verticalSpeedFpm = record.verticalSpeed * kFeetPerMinutePerMetrePerSecond;
    return expected;
}

void CockpitChecks::ReadAircraft() {
    if (!active_) return;
    aircraft_.elevatorUp = Number("sim/aircraft/controls/acf_elev_up");
    aircraft_.elevatorDown = Number("sim/aircraft/controls/acf_elev_dn");
    aircraft_.aileronUp = Number("sim/aircraft/controls/acf_ail1_up");
    aircraft_.aileronDown = Number("sim/aircraft/controls/acf_ail1_dn");
    aircraft_.rudder = Number("sim/aircraft/controls/acf_rudd_lr");
    aircraft_.spoilerUp = Number("sim/aircraft/controls/acf_splr_up");
    const simhost::Cockpit cockpit = simhost::ReadCockpit();
    aircraft_.flapDetents = cockpit.FlapDetents;
    // Copies every slot whatever the published count; the count decides later how many are looked
    // at.
    for (int k = 0; k <= simhost::kMostFlapDetents; ++k) aircraft_.flapAngles[k] = cockpit.FlapDetentAngles[k];
}

void CockpitChecks::Compare(Checker &checker, std::uint64_t tick, long dataPoint, const char *what, double expected,
                            double received, bool holds) {
    // A record value that is not a number never reaches the simulator: nothing to hold it to.
    if (std::isnan(expected)) return;
    // Counted after the NaN test, so made_ matches the number of comparisons handed to the
    // checker.
    ++made_;
    if (!holds) ++mismatches_;
    checker.Check(tick, dataPoint, std::string("cockpit ") + what, expected, received, holds);
}

void CockpitChecks::Check(Checker &checker, std::uint64_t tick, long dataPoint, const RecordedValues &shown,
                          const simhost::Cockpit &cockpit) {
    if (!active_) return;
    const ExpectedCockpit expected = ExpectedCockpitFor(shown, aircraft_);
    // The record has one elevator and one rudder value, so the left and right surfaces are each
    // held to the same one.
    const struct {
        const char *what;
        float expected, received;
    } angles[] = {
        {"yoke pitch ratio", expected.yokePitch, cockpit.YokePitch},
        {"yoke roll ratio", expected.yokeRoll, cockpit.YokeRoll},
        {"yoke heading ratio", expected.yokeHeading, cockpit.YokeHeading},
        {"left aileron", expected.leftAileron, cockpit.LeftAileron},
        {"right aileron", expected.rightAileron, cockpit.RightAileron},
        {"left elevator", expected.elevator, cockpit.LeftElevator},
        {"right elevator", expected.elevator, cockpit.RightElevator},
        {"left rudder", expected.rudder, cockpit.LeftRudder},
        {"right rudder", expected.rudder, cockpit.RightRudder},
        {"left spoiler", expected.leftSpoiler, cockpit.LeftSpoiler},
        {"right spoiler", expected.rightSpoiler, cockpit.RightSpoiler},
        {"flap handle at the detent", expected.flapHandle, cockpit.FlapHandle},
    };
    for (const auto &angle : angles)
        Compare(checker, tick, dataPoint, angle.what, angle.expected, angle.received,
                Near(angle.expected, angle.received, kFloatTolerance));
    // One label per engine: raising kEngines needs more entries here, or the loop below reads past
    // the array.
    const char *const modes[] = {"reverser mode 1", "reverser mode 2", "reverser mode 3", "reverser mode 4"};
    for (int e = 0; e < kEngines; ++e)
        Compare(checker, tick, dataPoint, modes[e], expected.propMode[e], cockpit.PropMode[e],
                expected.propMode[e] == cockpit.PropMode[e]);
    // The tolerance here is a fixed number of ft/min, not the relative one of Near.
    Compare(checker, tick, dataPoint, "vertical speed (ft/min)", expected.verticalSpeedFpm, cockpit.VerticalSpeedFpm,
            std::fabs(expected.verticalSpeedFpm - cockpit.VerticalSpeedFpm) <= kCockpitVerticalSpeedToleranceFpm);
}

}  // namespace tarnwick::play
