/*
 * Compares an aircraft flying on by itself after a hand-over with the recording at the same flight
 * time. The constructor derives bounds on the recording's acceleration from the records just
 * ahead; Frame widens its tolerances by them as time passes, tests position and attitude, and
 * keeps the worst deviations. The check holds a reference to the flight, which must outlive it.
 */
#include "hand_over.h"

#include <algorithm>
#include <cmath>

#include "curve_reader.h"
#include "simulator_values.h"

namespace tarnwick::play {
namespace {

constexpr double kRecordsPerSecond = 25.0;
// Catmull-Rom's acceleration reaches three times the records' second difference.
constexpr double kCurveReach = 3.0;

// The result lies in [-180, 180): 350 becomes -10. fmod keeps the sign of its argument, hence the
// added turn for negative values.
double Wrapped(double degrees) {
    double wrapped = std::fmod(degrees + 180.0, 360.0);
    if (wrapped < 0) wrapped += 360.0;
    return wrapped - 180.0;
}

// Goes the short way round: halfway from 350 to 10 is 360, not 180. Frame wraps the difference, so
// 360 and 0 compare equal.
double Between(double from, double to, double u) { return from + Wrapped(to - from) * u; }

double AngleBend(float before, float at, float after) { return std::fabs(Wrapped(after - at) - Wrapped(at - before)); }

}  // namespace

HandOverCheck::HandOverCheck(const FlightFile &flight, double atRecord) : flight_(flight), atRecord_(atRecord) {
    const std::size_t last = flight.DataPoints() - 1;
    const auto first = static_cast<std::size_t>(std::max(1.0, std::floor(atRecord)));
    // The loop reads i - 1 and i + 1, so it starts at 1 or later and stops before the last record.
    // From 100.4 it covers records 100 to 126.
    const std::size_t end = std::min(last, first + static_cast<std::size_t>(kRecordsPerSecond * kHandOverSeconds) + 2);
    double bend = 0, angleBend = 0;
    for (std::size_t i = first; i < end; ++i) {
        const RecordedValues before = flight.Record(i - 1), at = flight.Record(i), after = flight.Record(i + 1);
        bend = std::max(bend, BendMetres(before, at, after));
        angleBend = std::max({angleBend, AngleBend(before.pitch, at.pitch, after.pitch),
                              AngleBend(before.roll, at.roll, after.roll),
                              AngleBend(before.heading, at.heading, after.heading)});
    }
    const double perSecondSquared = kRecordsPerSecond * kRecordsPerSecond;
    // A bend of 0.01 m gives 3 * 0.01 * 625 = 18.75 m/s2. Only the position takes the reach
    // factor; the angles are read along straight lines between records.
    accelerationMetres_ = kCurveReach * bend * perSecondSquared;
    angularDegrees_ = angleBend * perSecondSquared;
}

bool HandOverCheck::Frame(Checker &checker, std::uint64_t tick, double seconds, const FlownState &flown) {
    const double at = atRecord_ + seconds * kRecordsPerSecond;
    const std::size_t last = flight_.DataPoints() - 1;
    if (at >= static_cast<double>(last)) return false;
    // From 100.4, 0.1 s later is 102.9: record 102 with u = 0.9. The return above guarantees that
    // index + 1 exists.
    const auto index = static_cast<std::size_t>(at);
    const double u = at - static_cast<double>(index);
    const long point = static_cast<long>(index);
    const RecordedValues from = flight_.Record(index), to = flight_.Record(index + 1);
    const RecordedValues before = index > 0 ? flight_.Record(index - 1) : from;
    const RecordedValues after = index + 2 <= last ? flight_.Record(index + 2) : to;
    const double drift = 0.5 * seconds * seconds;

    const PositionVerdict position = CheckPositionAt(index > 0 ? &before : nullptr, from, to,
                                                     index + 2 <= last ? &after : nullptr, u, flown.latitude,
                                                     flown.longitude, flown.elevationMetres);
    // With 18.75 m/s2, 0.4 s after the hand-over adds 1.5 m.
    const double metresAllowed = position.toleranceMetres + accelerationMetres_ * drift;
    checker.Check(tick, point, "metres off the recorded curve after the hand-over", metresAllowed,
                  position.distanceMetres, position.distanceMetres <= metresAllowed);
    worstMetres_ = std::max(worstMetres_, position.distanceMetres);

    const double degreesAllowed = kHandOverAttitudeDegrees + angularDegrees_ * drift;
    const struct {
        const char *what;
        double recorded, flown;
    } angles[] = {
        {"pitch after the hand-over", Between(from.pitch, to.pitch, u), flown.pitch},
        {"roll after the hand-over", Between(from.roll, to.roll, u), flown.roll},
        {"true heading after the hand-over", Between(from.heading, to.heading, u), flown.trueHeading},
    };
    for (const auto &angle : angles) {
        const double off = std::fabs(Wrapped(angle.flown - angle.recorded));
        checker.Check(tick, point, angle.what, angle.recorded, angle.flown, off <= degreesAllowed);
        worstDegrees_ = std::max(worstDegrees_, off);
    }
    flownSeconds_ = seconds;
    return true;
}

}  // namespace tarnwick::play
