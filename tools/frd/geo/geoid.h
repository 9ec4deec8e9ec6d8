#pragma once
// The EGM96 geoid: how far mean sea level lies above the WGS-84 ellipsoid,
// from PROJ and the grid of Debian's proj-data (egm96_15.gtx); frd.exe reads
// the grid and PROJ's database from the proj folder beside it.
namespace tarnwick::frd::geo {

// Whether this build has PROJ.
bool HaveGeoid();
// Geoid height (metres, mean sea level above the ellipsoid) at a position.
// Throws Failure when PROJ or its grid is not there.
double GeoidHeightMetres(double latitude, double longitude);
// Metres above mean sea level of a height above the ellipsoid.
inline double MeanSeaLevelFromEllipsoid(double ellipsoidMetres, double latitude, double longitude) {
    return ellipsoidMetres - GeoidHeightMetres(latitude, longitude);
}

}  // namespace tarnwick::frd::geo
