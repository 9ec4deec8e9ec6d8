#include "formats/g1000_log.h"

#include "formats/csv_reader.h"
#include "failure.h"
#include "track.h"

namespace tarnwick::frd {

namespace {

// The value of key="value" (or key=value) in the #airframe_info line.
std::string AirframeName(const std::vector<std::string> &cells) {
    const std::string key = "airframe_name=";
    for (const std::string &cell : cells) {
        const std::size_t at = cell.find(key);
        if (at == std::string::npos) continue;
        std::string value = cell.substr(at + key.size());
        if (!value.empty() && value.front() == '"') value.erase(0, 1);
        if (!value.empty() && value.back() == '"') value.pop_back();
        return value;
    }
    return "";
}

bool AllEmpty(const std::vector<std::string> &cells, std::size_t from) {
    for (std::size_t i = from; i < cells.size(); ++i)
        if (!cells[i].empty()) return false;
    return true;
}

std::string Where(int line) { return "line " + std::to_string(line); }

// A log row a second, a quarter more for rows sharing a second: a log of
// more rows is longer than any flight a file holds, and is not read on.
constexpr std::size_t kMostLogRows = kMostTrackRecords / 25 + kMostTrackRecords / 100;

}  // namespace

LogCells::LogCells(const std::vector<std::string> &cells) {
    std::size_t size = 0;
    for (const std::string &cell : cells) size += cell.size();
    text_.reserve(size);
    ends_.reserve(cells.size());
    for (const std::string &cell : cells) {
        text_ += cell;
        ends_.push_back(static_cast<std::uint32_t>(text_.size()));  // a row is at most a megabyte long
    }
}

std::string LogCells::operator[](std::size_t index) const {
    const std::uint32_t begin = index == 0 ? 0 : ends_[index - 1];
    return text_.substr(begin, ends_[index] - begin);
}

int G1000Log::Column(std::initializer_list<const char *> names) const {
    for (const char *name : names)
        for (std::size_t i = 0; i < Names.size(); ++i)
            if (SameName(Names[i], name)) return static_cast<int>(i);
    return -1;
}

G1000Log ReadG1000Log(std::istream &in, std::vector<std::string> &warnings) {
    CsvReader reader(in);
    std::vector<std::string> cells;
    G1000Log log;
    bool sawAirframeInfo = false;
    // The header: lines beginning with '#', then the column names.
    while (true) {
        if (!reader.Next(cells)) {
            if (!sawAirframeInfo) throw Failure("not a G1000 data log: no #airframe_info line");
            throw Failure("the log ends before its column-name line");
        }
        const std::string &first = cells.front();
        if (first.rfind("#airframe_info", 0) == 0) {
            sawAirframeInfo = true;
            log.Airframe = AirframeName(cells);
            continue;
        }
        if (!first.empty() && first[0] == '#') continue;
        if (!sawAirframeInfo) throw Failure("not a G1000 data log: no #airframe_info line");
        if (AllEmpty(cells, 0)) continue;
        break;
    }
    // Names and cells are compared and read without the blanks a quoted cell keeps.
    for (const std::string &name : cells) log.Names.emplace_back(TrimBlanks(name));
    while (!log.Names.empty() && log.Names.back().empty()) log.Names.pop_back();

    while (reader.Next(cells)) {
        if (AllEmpty(cells, 0)) continue;
        const int line = reader.LineNumber();
        if (cells.size() < log.Names.size()) {
            // Only the last line of a log may be cut off.
            std::vector<std::string> next;
            while (reader.Next(next))
                if (!AllEmpty(next, 0))
                    throw Failure(Where(line) + " has " + std::to_string(cells.size()) +
                                  " cells, the column-name line " + std::to_string(log.Names.size()));
            warnings.push_back(Where(line) +
                               " is cut off (the log ends in the middle of a line); kept the whole rows before it");
            return log;
        }
        if (cells.size() > log.Names.size() && !AllEmpty(cells, log.Names.size()))
            throw Failure(Where(line) + " has more cells than there are column names");
        cells.resize(log.Names.size());
        for (std::string &cell : cells)
            if (!cell.empty() && (cell.front() == ' ' || cell.back() == ' ')) cell = std::string(TrimBlanks(cell));
        if (log.Rows.size() == kMostLogRows)
            throw Failure(Where(line) + ": more than " + std::to_string(kMostLogRows) +
                          " rows, longer than any flight a file holds");
        log.Rows.push_back({line, LogCells(cells)});
    }
    return log;
}

}  // namespace tarnwick::frd
