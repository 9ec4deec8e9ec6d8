#pragma once
// What the user told frd import about the inputs.
#include <cstdint>
#include <string>

namespace tarnwick::frd {

struct ImportOptions {
    std::string Format;              // "" to detect
    bool AltitudeEllipsoid = false;  // --altitude ellipsoid (GPX)
    std::string AltitudeUnit;        // --alt-unit ft|m (CSV)
    std::string Columns;             // --columns NAME=FIELD,... (CSV)
    std::string Date;                // --date YYYY-MM-DD (CSV times of day)
    bool Estimate = true;            // --no-estimate clears it
    std::int64_t MaxRecords = 0;     // --max-records: a flight longer is written in parts (0: never)
};

}  // namespace tarnwick::frd
