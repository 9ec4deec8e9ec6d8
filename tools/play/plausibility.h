#pragma once
// Whether a file looks like a recorded flight at all, before it is played:
// every position a finite latitude and longitude on the globe and a finite
// altitude, and no step between data points that no aircraft can fly in
// 1/25 second.
#include <string>

#include "flight_file.h"

namespace tarnwick::play {

// "" for a plausible flight, else the first reason it is not, naming the data point.
std::string FindImplausibility(const FlightFile &flight);

}  // namespace tarnwick::play
