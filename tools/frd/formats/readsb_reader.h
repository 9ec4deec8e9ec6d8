#pragma once
// ADS-B traces as readsb writes them (trace_full_*.json, also gzipped): one
// aircraft, a timestamp and a trace array of positions; each leg the trace
// marks as new is one flight.
#include <string>
#include <string_view>
#include <vector>

#include "flight/position_flight.h"

namespace tarnwick::frd {

std::vector<PositionFlight> ReadReadsbTrace(std::string_view text, std::vector<std::string> &warnings);

std::string DescribeReadsbFields();

}  // namespace tarnwick::frd
