#pragma once
// A synthetic recorded flight: a circuit flown by a twin-engine aircraft
// from take-off to touchdown, for demonstrations and for trying the plug-in.
#include <string>
#include <vector>

#include "data/data_point.h"

namespace tarnwick::tools {

// One record per 1/25 second.
std::vector<tarnwick::DataPointValues> MakeSampleFlight();
// Writes records as a data file; false, with the reason in `why` when given,
// when the file cannot be written.
bool WriteDataFile(const std::string &path, const std::vector<tarnwick::DataPointValues> &records,
                   std::string *why = nullptr);

}  // namespace tarnwick::tools
