#pragma once
// Garmin G1000 / Perspective data logs ("log_*.csv"): the #airframe_info
// line, the units line, the column-name line, then one row a second.
#include <istream>
#include <string>
#include <vector>

namespace frd {

struct LogRow {
    int Line;
    std::vector<std::string> Cells;  // as many as there are column names
};

struct G1000Log {
    std::string Airframe;            // airframe_name from #airframe_info, if given
    std::vector<std::string> Names;  // column names, trimmed
    std::vector<LogRow> Rows;

    // Index of the first column with one of these names (case-insensitive),
    // or -1.
    int Column(std::initializer_list<const char *> names) const;
};

// Reads a whole log. Throws Failure on input that is not such a log; a last
// line cut short (a log ended by a power loss) is left out, with a warning.
G1000Log ReadG1000Log(std::istream &in, std::vector<std::string> &warnings);

}  // namespace frd
