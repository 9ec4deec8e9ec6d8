/*
 * Converts between degrees and local metres by scaling the offset from the reference point, with
 * elevation passed through as y.
 */
#include "local_frame.h"

#include <cmath>

namespace simhost {
namespace {

constexpr double kEarthRadiusMetres = 6378137.0;
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

// Meridians draw together away from the equator: a degree east is about 111,319 m at latitude 0
// and half that at 60.
double MetresPerDegreeEast(const ReferencePoint &reference) {
    return kRadiansPerDegree * kEarthRadiusMetres * std::cos(reference.latitude * kRadiansPerDegree);
}

constexpr double kMetresPerDegreeNorth = kRadiansPerDegree * kEarthRadiusMetres;

}  // namespace

LocalPoint LocalFromWorld(const ReferencePoint &reference, const WorldPoint &world) {
    LocalPoint local;
    local.x = (world.longitude - reference.longitude) * MetresPerDegreeEast(reference);
    local.y = world.elevation;
    // Negated because +z points south: 0.01 degrees north gives about -1113.
    local.z = -(world.latitude - reference.latitude) * kMetresPerDegreeNorth;
    return local;
}

WorldPoint WorldFromLocal(const ReferencePoint &reference, const LocalPoint &local) {
    WorldPoint world;
    world.longitude = reference.longitude + local.x / MetresPerDegreeEast(reference);
    world.latitude = reference.latitude - local.z / kMetresPerDegreeNorth;
    world.elevation = local.y;
    return world;
}

}  // namespace simhost
