#pragma once
// The host's local OpenGL frame around the reference point (lat_ref,
// lon_ref), +x east, +y up from sea level, +z south, in metres: true in
// scale at every latitude (x is the distance east along the point's own
// parallel), and, as X-Plane's frame, exact in direction only on the
// reference meridian: elsewhere north lies off the -z axis by the grid
// convergence. XPLMWorldToLocal maps into it; the simulator's model maps
// back to derive latitude, longitude and elevation from local_x/y/z.
namespace simhost {

struct ReferencePoint {
    double latitude = 0, longitude = 0;
};

struct LocalPoint {
    double x = 0, y = 0, z = 0;
};

struct WorldPoint {
    double latitude = 0, longitude = 0, elevation = 0;
};

LocalPoint LocalFromWorld(const ReferencePoint &reference, const WorldPoint &world);
// The exact inverse of LocalFromWorld.
WorldPoint WorldFromLocal(const ReferencePoint &reference, const LocalPoint &local);
// The angle from the local -z axis to north at a point, degrees clockwise
// (towards +x): psi less this is the true heading.
double GridConvergence(const ReferencePoint &reference, const WorldPoint &world);

}  // namespace simhost
