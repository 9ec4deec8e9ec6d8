#pragma once
// Distances and directions on the WGS-84 ellipsoid over the short steps
// between the fixes of a track: the ellipsoid's radii of curvature at the
// step's middle latitude.
namespace tarnwick::frd::geo {

struct LocalOffset {
    double East, North;  // metres
};

// Where (lat2, lon2) lies from (lat1, lon1), in metres east and north.
// Exact to a few parts in a million over a few kilometres.
LocalOffset OffsetBetween(double lat1, double lon1, double lat2, double lon2);
double DistanceMetres(double lat1, double lon1, double lat2, double lon2);
// The point `offset` from (lat, lon).
void MoveBy(double lat, double lon, LocalOffset offset, double *latOut, double *lonOut);

}  // namespace tarnwick::frd::geo
