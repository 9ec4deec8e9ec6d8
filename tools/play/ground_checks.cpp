/*
 * Lays a simulated terrain under a recorded flight and tests played ticks against it. The
 * constructor finds the recorded ground stretches, derives the terrain from them and places the
 * aircraft; NoteShown then tells the host whether the shown record rolls, and Check follows for
 * the same tick. Check keeps the last tick's time, altitude and climb rate so that the next tick
 * can be compared with it, and NoteAdded keeps a short window of added altitude. Without fitting,
 * NoteShown and Check do nothing.
 */
#include "ground_checks.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "simhost/driver.h"

namespace tarnwick::play {
namespace {

constexpr double kMetresPerFoot = 0.3048;
constexpr double kFpmPerMetrePerSecond = 60.0 / kMetresPerFoot;
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
constexpr double kEarthRadiusMetres = 6371000.0;
// Runways this close in height are one height.
constexpr double kSameRunwayMetres = 1.0;

struct Point {
    double latitude, longitude;
};

// Clockwise from north in the range -180 to 180, so due west is -90. Longitude is shrunk by the
// cosine of the starting latitude, a flat approximation meant for short distances.
double BearingDegrees(const Point &from, const Point &to) {
    const double north = (to.latitude - from.latitude) * kRadiansPerDegree;
    const double east =
        (to.longitude - from.longitude) * kRadiansPerDegree * std::cos(from.latitude * kRadiansPerDegree);
    return std::atan2(east, north) / kRadiansPerDegree;
}

double DistanceMetres(const Point &from, const Point &to) {
    const double north = (to.latitude - from.latitude) * kRadiansPerDegree;
    const double east =
        (to.longitude - from.longitude) * kRadiansPerDegree * std::cos(from.latitude * kRadiansPerDegree);
    return std::hypot(north, east) * kEarthRadiusMetres;
}

// The recorded runway's height where the flight leaves it or comes onto it.
double RunwayMetres(const FlightFile &flight, const RecordedGround &ground, int record) {
    // 1000 ft recorded at a height of 0.3 m gives 304.8 - 0.3 = 304.5 m. With an unknown height
    // the altitude itself stands for the runway.
    const RecordedValues values = flight.Record(static_cast<std::size_t>(record));
    const double height = ground.HeightMetres[static_cast<std::size_t>(record)];
    return values.altitudeFeet * kMetresPerFoot - (std::isfinite(height) ? height : 0.0);
}

double LowestMetres(const FlightFile &flight) {
    double lowest = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < flight.DataPoints(); ++i)
        lowest = std::min(lowest, flight.Record(i).altitudeFeet * kMetresPerFoot);
    return lowest;
}

simhost::Terrain TerrainFor(const FlightFile &flight, const RecordedGround &ground, double offset, double slope) {
    simhost::Terrain terrain;
    terrain.Slope = slope / 100.0;
    // Without a ground stretch the lowest recorded altitude stands in for the runway, and position
    // and bearing keep their defaults.
    if (ground.Stretches.empty()) {
        terrain.Metres = LowestMetres(flight) + offset;
        return terrain;
    }
    // The flight leaves the ground at the end of the first stretch and returns at the start of the
    // last; with a single stretch both belong to it.
    const int takeoff = ground.Stretches.front().Last, landing = ground.Stretches.back().First;
    const RecordedValues leaving = flight.Record(static_cast<std::size_t>(takeoff));
    const RecordedValues arriving = flight.Record(static_cast<std::size_t>(landing));
    terrain.Latitude = leaving.latitude;
    terrain.Longitude = leaving.longitude;
    terrain.BearingDegrees = leaving.heading;
    terrain.Metres = RunwayMetres(flight, ground, takeoff) + offset;
    // The offset raises both runways and so cancels out: heights of 100 and 130 with an offset of
    // 5 give a base of 105 and a step of 30.
    const double step = RunwayMetres(flight, ground, landing) + offset - terrain.Metres;
    if (ground.Stretches.size() < 2 || std::fabs(step) < kSameRunwayMetres) return terrain;
    // Two runways: the step stands halfway between them.
    const Point from{leaving.latitude, leaving.longitude}, to{arriving.latitude, arriving.longitude};
    terrain.BearingDegrees = BearingDegrees(from, to);
    terrain.StepAtMetres = DistanceMetres(from, to) / 2.0;
    terrain.StepMetres = step;
    return terrain;
}

}  // namespace

GroundChecks::GroundChecks(const FlightFile &flight, bool fitted, double offsetMetres, double slopePercent) {
    recorded_ = FindRecordedGround(flight.Bytes(), static_cast<int>(flight.DataPoints()));
    figures_.fitted = fitted;
    figures_.holdsHeights = recorded_.HoldsHeights;
    figures_.stretches = recorded_.Stretches.size();
    figures_.terrainOffsetMetres = offsetMetres;
    figures_.terrainSlopePercent = slopePercent;
    // The figures are filled in before this return, so an unfitted profile still reports them, and
    // an empty flight never reaches Record(0).
    if (!fitted || flight.DataPoints() == 0) return;
    simhost::SetTerrain(TerrainFor(flight, recorded_, offsetMetres, slopePercent));
    const RecordedValues first = flight.Record(0);
    // As the simulator keeps it, the local frame's origin lies near the aircraft.
    simhost::SetDatarefNumber("sim/flightmodel/position/lat_ref", first.latitude);
    simhost::SetDatarefNumber("sim/flightmodel/position/lon_ref", first.longitude);
    simhost::PlaceAircraftOnGround(first.latitude, first.longitude);
}

double GroundChecks::HeightMetres(std::size_t point) const {
    return point < recorded_.HeightMetres.size() ? recorded_.HeightMetres[point]
                                                 : std::numeric_limits<double>::quiet_NaN();
}

// Both this record and the next must be at or above the blend height to count as unfitted. NaN
// fails the comparisons, so an unknown height counts as fitted and Check then skips the
// recorded-altitude comparison.
bool GroundChecks::Fitted(std::size_t point) const {
    if (!figures_.fitted) return false;
    // Clamping makes the last record its own successor; without it the NaN past the end would
    // always make that record fitted.
    const double here = HeightMetres(point),
                 next = HeightMetres(std::min(point + 1, recorded_.HeightMetres.size() - 1));
    return !(here >= GroundBlendMetres && next >= GroundBlendMetres);
}

namespace {
// False when either height is NaN, as it is past the last record.
bool Rolls(double here, double next) { return here <= OnGroundWithinMetres && next <= OnGroundWithinMetres; }
bool InBlend(double height) { return height > OnGroundWithinMetres && height < GroundBlendMetres; }
}  // namespace

void GroundChecks::NoteShown(std::size_t point) const {
    if (!figures_.fitted) return;
    simhost::SetRecordRolls(Rolls(HeightMetres(point), HeightMetres(point + 1)));
}

void GroundChecks::Check(Checker &checker, std::uint64_t tick, std::size_t point, double now, double elevationMetres,
                         double climbFpm, double curveMetres, double heightAboveGroundMetres) {
    if (!figures_.fitted) return;
    const long dataPoint = static_cast<long>(point);
    const double here = HeightMetres(point), next = HeightMetres(point + 1);
    if (Rolls(here, next)) {
        // Signed: positive above the terrain, negative below it; both directions count toward the
        // largest gap.
        const double wheels = heightAboveGroundMetres - simhost::StandingHeight();
        ++figures_.rollingTicks;
        figures_.largestGapMetres = std::max(figures_.largestGapMetres, std::fabs(wheels));
        checker.Check(tick, dataPoint, "wheels above the terrain on the ground, m", 0, wheels,
                      std::fabs(wheels) <= simhost::kGroundToleranceMetres);
    }
    const bool fitted = Fitted(point);
    if (!fitted)
        checker.Check(tick, dataPoint, "altitude against the recorded above the blend height, m", curveMetres,
                      elevationMetres, std::fabs(elevationMetres - curveMetres) <= kRecordedAltitudeWithinMetres);
    const double seconds = now - lastTime_;
    const double frame = 1.0 / std::max(1, simhost::FramesPerSecond());
    // One frame after the last, from the same record or the next (not a Goto or a loop's wrap).
    const std::size_t moved = point > lastPoint_ ? point - lastPoint_ : lastPoint_ - point;
    // At 50 frames a second a frame is 0.02 s, so up to 0.03 s since the last tick passes. A
    // longer gap or a jump breaks the chain, because neither the slope nor the added-acceleration
    // window may span it.
    const bool consecutive = haveLast_ && seconds > 0 && seconds <= 1.5 * frame && moved <= 1;
    // Touching down and lifting off are kinks in the altitude: the frames
    // between a record on the ground and one above it are left out.
    const bool touching = (here <= OnGroundWithinMetres) != (next <= OnGroundWithinMetres);
    if (fitted && consecutive && !touching) {
        // The slope over a frame is the rate at some moment within it: between the two written.
        const double slope = (elevationMetres - lastElevation_) / seconds * kFpmPerMetrePerSecond;
        const double low = std::min(climbFpm, lastClimbFpm_) - kClimbSlopeToleranceFpm;
        const double high = std::max(climbFpm, lastClimbFpm_) + kClimbSlopeToleranceFpm;
        checker.Check(tick, dataPoint, "vertical speed against the slope of the played altitude, ft/min", slope,
                      climbFpm, slope >= low && slope <= high);
    }
    NoteAdded(now, elevationMetres - curveMetres, InBlend(here) && InBlend(next) && consecutive);
    haveLast_ = true;
    lastPoint_ = point;
    lastTime_ = now;
    lastElevation_ = elevationMetres;
    lastClimbFpm_ = climbFpm;
}

// The fit's added acceleration, from the added altitude kAddedBaseSeconds
// apart: the fit works over seconds, while the tool's curve and the
// plug-in's differ within a record.
void GroundChecks::NoteAdded(double now, double addedMetres, bool inBlend) {
    if (!inBlend) {
        added_.clear();
        return;
    }
    added_.emplace_back(now, addedMetres);
    while (added_.size() > 2 && now - added_[1].first >= 2 * kAddedBaseSeconds) added_.pop_front();
    // Pruning leaves as front the newest sample at least one second old; until there is one,
    // nothing can be measured. The 1e-9 absorbs rounding in the times.
    if (now - added_.front().first < 2 * kAddedBaseSeconds - 1e-9) return;
    const auto middle = std::min_element(added_.begin(), added_.end(), [&](const auto &a, const auto &b) {
        return std::fabs(a.first - (now - kAddedBaseSeconds)) < std::fabs(b.first - (now - kAddedBaseSeconds));
    });
    const double h1 = middle->first - added_.front().first, h2 = now - middle->first;
    if (h1 <= 0 || h2 <= 0) return;
    // Second difference for unequal spans: added altitudes of 0, 0.05 and 0.2 m half a second
    // apart give slopes of 0.1 and 0.3 m/s, hence 0.4 m/s2 or about 0.04 g.
    const double acceleration =
        2.0 * ((addedMetres - middle->second) / h2 - (middle->second - added_.front().second) / h1) / (h1 + h2);
    figures_.largestAddedG = std::max(figures_.largestAddedG, std::fabs(acceleration) / kStandardGravity);
}

}  // namespace tarnwick::play
