#include "local_frame.h"

#include <algorithm>
#include <cmath>

namespace simhost {
namespace {

constexpr double kEarthRadiusMetres = 6378137.0;
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

// Along the parallel of a latitude; never quite 0, so that the poles convert both ways.
double MetresPerDegreeEast(double latitude) {
    constexpr double kLeastCosine = 1e-9;
    return kRadiansPerDegree * kEarthRadiusMetres * std::max(std::cos(latitude * kRadiansPerDegree), kLeastCosine);
}

constexpr double kMetresPerDegreeNorth = kRadiansPerDegree * kEarthRadiusMetres;

}  // namespace

LocalPoint LocalFromWorld(const ReferencePoint &reference, const WorldPoint &world) {
    LocalPoint local;
    local.x = (world.longitude - reference.longitude) * MetresPerDegreeEast(world.latitude);
    local.y = world.elevation;
    local.z = -(world.latitude - reference.latitude) * kMetresPerDegreeNorth;
    return local;
}

WorldPoint WorldFromLocal(const ReferencePoint &reference, const LocalPoint &local) {
    WorldPoint world;
    world.latitude = reference.latitude - local.z / kMetresPerDegreeNorth;
    world.longitude = reference.longitude + local.x / MetresPerDegreeEast(world.latitude);
    world.elevation = local.y;
    return world;
}

double GridConvergence(const ReferencePoint &reference, const WorldPoint &world) {
    // Northwards x changes as the parallels shorten: d x / d latitude over d(-z) / d latitude.
    const double east = -(world.longitude - reference.longitude) * kRadiansPerDegree * kEarthRadiusMetres *
                        std::sin(world.latitude * kRadiansPerDegree);
    return std::atan2(east, kEarthRadiusMetres) / kRadiansPerDegree;
}

}  // namespace simhost
