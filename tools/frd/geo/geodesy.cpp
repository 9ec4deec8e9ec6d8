/*
 * Converts between latitude and longitude steps and metres east and north, treating the ellipsoid
 * as locally flat with its two radii of curvature. OffsetBetween takes the radii at the middle
 * latitude, MoveBy at the starting one, so they undo each other only approximately and suit short
 * steps.
 */
#include "geo/geodesy.h"

#include <cmath>
#include "common/units.h"

namespace tarnwick::frd::geo {

using namespace tarnwick::units;

namespace {

constexpr double kSemiMajorMetres = 6378137.0;
constexpr double kFlattening = 1.0 / 298.257223563;
constexpr double kEccentricitySquared = kFlattening * (2.0 - kFlattening);

// Radius of curvature in the meridian and in the prime vertical.
void Radii(double latitudeDegrees, double *meridian, double *primeVertical) {
    const double s = std::sin(latitudeDegrees * kRadiansPerDegree);
    const double w = 1.0 - kEccentricitySquared * s * s;
    *primeVertical = kSemiMajorMetres / std::sqrt(w);
    *meridian = kSemiMajorMetres * (1.0 - kEccentricitySquared) / (w * std::sqrt(w));
}

// Takes the short way round across the date line: from 179.9 to -179.9 the raw difference of
// -359.8 becomes 0.2.
double LongitudeStep(double from, double to) {
    double step = std::fmod(to - from, 360.0);
    if (step > 180.0) step -= 360.0;
    if (step < -180.0) step += 360.0;
    return step;
}

}  // namespace

LocalOffset OffsetBetween(double lat1, double lon1, double lat2, double lon2) {
    double meridian = 0.0, primeVertical = 0.0;
    const double middle = (lat1 + lat2) / 2.0;
    Radii(middle, &meridian, &primeVertical);
    return {LongitudeStep(lon1, lon2) * kRadiansPerDegree * primeVertical * std::cos(middle * kRadiansPerDegree),
            (lat2 - lat1) * kRadiansPerDegree * meridian};
}

double DistanceMetres(double lat1, double lon1, double lat2, double lon2) {
    const LocalOffset offset = OffsetBetween(lat1, lon1, lat2, lon2);
    return std::hypot(offset.East, offset.North);
}

void MoveBy(double lat, double lon, LocalOffset offset, double *latOut, double *lonOut) {
    double meridian = 0.0, primeVertical = 0.0;
    Radii(lat, &meridian, &primeVertical);
    *latOut = lat + offset.North / meridian / kRadiansPerDegree;
    const double parallel = primeVertical * std::cos(*latOut * kRadiansPerDegree);
    // Close to a pole the parallel shrinks to nothing; at a radius of a metre or less the
    // longitude is kept, which avoids dividing by almost zero.
    double moved = lon + (parallel > 1.0 ? offset.East / parallel / kRadiansPerDegree : 0.0);
    // Corrects by one turn only, enough for a short step from a longitude within 180 degrees.
    if (moved > 180.0) moved -= 360.0;
    if (moved < -180.0) moved += 360.0;
    *lonOut = moved;
}

}  // namespace tarnwick::frd::geo
