#pragma once
// GPX 1.0 / 1.1 and KML 2.2 tracks, read with pugixml.
#include <string>
#include <vector>

#include "flight/position_flight.h"

namespace tarnwick::frd {

enum class GpxAltitude { MeanSeaLevel, Ellipsoid };

// Each trk of a GPX file is one flight, its segments joined.
std::vector<PositionFlight> ReadGpx(std::string &text, GpxAltitude altitude, std::vector<std::string> &warnings);
// Each gx:Track, or LineString with timed placemarks, is one flight.
std::vector<PositionFlight> ReadKml(std::string &text);

std::string DescribeGpxFields();
std::string DescribeKmlFields();

}  // namespace tarnwick::frd
