/*
 * Checks whether a position is finite and in range, and measures the distance between two
 * positions by combining ground arc and height change.
 */
#include "common/flight_position.h"

#include <algorithm>
#include <cmath>
#include "common/units.h"

namespace tarnwick::flight_position {

using namespace tarnwick::units;

namespace {

constexpr double kEarthRadiusMetres = 6371000.0;

}  // namespace

bool IsOnTheGlobe(const Position &p) {
    return std::isfinite(p.Latitude) && std::isfinite(p.Longitude) && std::isfinite(p.AltitudeFeet) &&
           std::fabs(p.Latitude) <= 90.0 && std::fabs(p.Longitude) <= 180.0;
}

double StepMetres(const Position &from, const Position &to) {
    const double dLat = (to.Latitude - from.Latitude) * kRadiansPerDegree;
    // Crossing the date line needs no special case: 179.9 to -179.9 gives -359.8 degrees, whose
    // squared half-angle sine equals that of 0.2 degrees.
    const double dLon = (to.Longitude - from.Longitude) * kRadiansPerDegree;
    const double a = std::sin(dLat / 2) * std::sin(dLat / 2) + std::cos(from.Latitude * kRadiansPerDegree) *
                                                                   std::cos(to.Latitude * kRadiansPerDegree) *
                                                                   std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding can lift `a` just above 1 for opposite points, where asin would return NaN.
    const double ground = 2.0 * kEarthRadiusMetres * std::asin(std::sqrt(std::min(1.0, a)));
    const double climb = (to.AltitudeFeet - from.AltitudeFeet) * kMetresPerFoot;
    return std::sqrt(ground * ground + climb * climb);
}

}  // namespace tarnwick::flight_position
