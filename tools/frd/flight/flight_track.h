#pragma once
// A position flight as a track of record fields, ready to be resampled to 25
// records a second: positions, what the source measured, and the estimates.
#include <string>
#include <vector>

#include "flight/flight_estimate.h"
#include "flight/position_flight.h"
#include "track.h"

namespace tarnwick::frd {

struct FlightTrack {
    Track Flight;
    FlightEstimate Estimate;
    std::string Estimated;  // what was estimated, in words ("" when nothing)
};

// Orders and checks the fixes (see PutFixesInOrder), estimates what the
// source lacks unless `estimate` is false, and reports gaps over 5 s.
FlightTrack TrackFromPositionFlight(PositionFlight flight, bool estimate, std::vector<std::string> &warnings);

// A track cut into parts of at most `records` records each (25 a second),
// each part starting where the one before ends; a track that fits is the one part.
std::vector<Track> SplitAtRecordLimit(const Track &track, std::size_t records);

// The fields a position flight fills and where each comes from, for --help.
std::string DescribePositionFields();

}  // namespace tarnwick::frd
