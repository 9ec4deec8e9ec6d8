#pragma once
// IGC flight recorder files: H headers (the date), I extensions, B fixes.
// Each flight of a file (a new A record or a new date after fixes) is one
// position flight.
#include <string>
#include <string_view>
#include <vector>

#include "flight/position_flight.h"

namespace tarnwick::frd {

// Throws Failure naming the line on a file that cannot be read as IGC.
std::vector<PositionFlight> ReadIgc(std::string_view text, std::vector<std::string> &warnings);

std::string DescribeIgcFields();

}  // namespace tarnwick::frd
