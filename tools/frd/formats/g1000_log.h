#pragma once
// Garmin G1000 / Perspective data logs ("log_*.csv"): the #airframe_info
// line, the units line, the column-name line, then one row a second.
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace tarnwick::frd {

// A row's cells kept in one piece of text: a log holds many rows, and a
// string of its own for each cell would take several times the memory.
class LogCells {
public:
    LogCells() = default;
    explicit LogCells(const std::vector<std::string> &cells);
    std::size_t size() const { return ends_.size(); }
    std::string operator[](std::size_t index) const;

private:
    std::string text_;
    std::vector<std::uint32_t> ends_;  // where each cell ends in text_
};

struct LogRow {
    int Line;
    LogCells Cells;  // as many as there are column names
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

}  // namespace tarnwick::frd
