#pragma once
// Tracks as CSV from anything else: a header line naming the columns, found
// by common names or mapped with --columns, then one row per fix.
#include <istream>
#include <string>
#include <vector>

#include "flight/position_flight.h"
#include "formats/import_options.h"

namespace tarnwick::frd {

PositionFlight ReadCsvTrack(std::istream &in, const ImportOptions &options, std::vector<std::string> &warnings);

std::string DescribeCsvFields();

}  // namespace tarnwick::frd
