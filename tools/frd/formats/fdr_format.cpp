/*
 * Reads .fdr text of version 1 into a track and turns flight records back into such text, with one
 * table of columns serving both directions. Reading goes from ReadFdr, which checks the first two
 * lines and gathers header lines and unscaled rows, to TrackFromFdr, which divides by the table's
 * scales, checks the values, snaps flaps to detents and drops rows out of time order. Writing
 * starts with FdrHeaderText; then FdrRowFromRecord multiplies a record's values by the same scales
 * and FdrDataLine makes the text. What stops an import is thrown as Failure, the rest is added to
 * the caller's warnings.
 */
#include "formats/fdr_format.h"

#include <cmath>
#include <cstring>

#include "formats/csv_reader.h"
#include "failure.h"
#include "common/number_text.h"
#include "common/units.h"

namespace tarnwick::frd {

using namespace tarnwick::units;

namespace {

constexpr Interpolation L = Interpolation::Linear;
constexpr Interpolation H = Interpolation::Hold;
constexpr double kFeetPerMinutePerMetrePerSecond = 1.0 / kMetresPerSecondPerFootPerMinute;
// The sign turns round as well as the unit: the full nominal travel in positive degrees is written
// as -1.
constexpr double kControlRatioPerDegree = -1.0 / kNominalControlTravelDegrees;
// From the record's unit to kg/s, then to pounds, then to an hour.
constexpr double kLbPerHourPerRecordFuelFlow = 3600.0 / kKilogramsPerPound / kRecordFuelFlowPerKilogramPerSecond;

// Placeholders of columns the record has no value for: a standard day.
constexpr int kOatColumn = 2;
constexpr double kStandardOatCelsius = 15.0;
constexpr int kAltimeterColumn = 60;
constexpr double kStandardAltimeterInHg = 29.92;
// Column constants count from 1 like the table, so an index into a row is the constant less one.
constexpr int kGearHandleColumn = 24;
constexpr int kFirstGearColumn = 25;
constexpr int kFlapHandleColumn = 20;
constexpr int kLastEngine = 4;

// The plug-in's flap detents and their ratios (ratio = detent / 40).
const int kFlapDetents[] = {0, 1, 2, 5, 10, 15, 20, 25, 30, 40};
constexpr double kFlapDetentPerRatio = 40.0;

std::string Where(int line) { return "line " + std::to_string(line); }

// Takes the whole cell or fails; one leading plus sign is removed first, so "+5" reads as 5.
bool ParseNumber(std::string_view text, double *value) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    return tarnwick::number_text::ReadWhole(text, *value);
}

// Changes ASCII letters only, so the result does not depend on the locale.
std::string Upper(std::string text) {
    for (char &c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Compares exactly, so the keyword must be in upper case already. DATA and DREF are not listed
// because ReadFdr handles them before it asks.
bool IsKnownHeader(const std::string &keyword) {
    static const char *const known[] = {"COMM", "ACFT", "TAIL", "TIME", "DATE", "PRES", "TEMP",
                                        "WIND", "CALI", "WARN", "TEXT", "MARK", "EVNT"};
    for (const char *name : known)
        if (keyword == name) return true;
    return false;
}

// Puts one digit in place of '#', so it works for engines 1 to 9: "Engine#.N1" and 2 give
// "Engine2.N1".
std::string FieldName(const FdrColumn &column, int engine) {
    std::string name = column.Field;
    for (char &c : name)
        if (c == '#') c = static_cast<char>('0' + engine);
    return name;
}

bool IsPerEngine(const FdrColumn &column) { return std::strchr(column.Field, '#') != nullptr; }

// Every (table entry, engine) pair, as .fdr column index (0-based) and field name.
template <typename Visit>
void ForEachMappedColumn(Visit visit) {
    for (int i = 0; i < kFdrColumnTableCount; ++i) {
        const FdrColumn &column = kFdrColumnTable[i];
        const int engines = IsPerEngine(column) ? kLastEngine : 1;
        // An engine's columns lie side by side: the entry {67, "Engine#.Throttle"} visits indexes
        // 66 to 69 as Engine1.Throttle to Engine4.Throttle.
        for (int e = 0; e < engines; ++e) visit(column, column.Column - 1 + e, FieldName(column, e + 1));
    }
}

Sample ReadDataRow(const std::vector<std::string> &cells, int line) {
    // The first cell is the keyword and is no value. A row written by FdrDataLine ends in a comma
    // and so has 120 cells: 119 after the keyword, 118 without the empty last one.
    std::size_t count = cells.size() - 1;
    if (count > 0 && cells.back().empty()) --count;  // a trailing comma
    if (count != kFdrColumns)
        throw Failure(Where(line) + ": DATA has " + std::to_string(count) + " values, rows of version 1 have " +
                      std::to_string(kFdrColumns));
    Sample row{0.0, std::vector<double>(kFdrColumns), line};
    for (int i = 0; i < kFdrColumns; ++i) {
        const std::string &cell = cells[static_cast<std::size_t>(i) + 1];
        if (!ParseNumber(cell, &row.Values[static_cast<std::size_t>(i)]))
            throw Failure(Where(line) + ", value " + std::to_string(i + 1) + ": \"" + cell + "\" is not a number");
    }
    // The time also stays in Values, so that a value's index is its column number less one.
    row.Time = row.Values[0];
    return row;
}

void ReadPreamble(CsvReader &reader, std::vector<std::string> &cells) {
    if (!reader.Next(cells) || (Upper(cells[0]) != "A" && Upper(cells[0]) != "I"))
        throw Failure("line 1: expected \"A\" or \"I\" (the byte-order line of an .fdr file)");
    if (!reader.Next(cells) || cells[0].empty()) throw Failure("line 2: expected the format version of the .fdr file");
    double version = 0.0;
    if (!ParseNumber(cells[0], &version))
        throw Failure("line 2: expected the format version, found \"" + cells[0] + "\"");
    // Compared as a number, so "1.00" is version 1 as well.
    if (version != 1.0)
        throw Failure("version " + cells[0] +
                      " of the .fdr format is not supported by from-fdr (only version 1; frd import reads version 4)");
}

// The highest engine number with a value other than 0 in some row, not the number of engines
// running: a file whose only such value is in column 69, the throttle of engine 3, gives 3.
int CountEngines(const FdrFile &file) {
    int engines = 0;
    for (const Sample &row : file.Rows)
        for (int i = 0; i < kFdrColumnTableCount; ++i) {
            const FdrColumn &column = kFdrColumnTable[i];
            if (!IsPerEngine(column)) continue;
            // Starts above the engines already found, so the result can only grow and rows cost
            // less once all four are seen.
            for (int e = engines; e < kLastEngine; ++e)
                if (row.Values[static_cast<std::size_t>(column.Column - 1 + e)] != 0.0) engines = e + 1;
        }
    return engines;
}

// The flap ratio the plug-in gives a recorded detent: listed detents their
// ratio, any other 1.
double PluginFlapRatio(double flaps) {
    // Written as a negation so that NaN is caught too; converting NaN or a number beyond the range
    // of int is undefined.
    if (!(std::fabs(flaps) < 1e9)) return 1.0;
    // The fraction is cut off, not rounded: 5.9 counts as detent 5 and gives 0.125, while 7 is not
    // listed and gives 1.
    const int detent = static_cast<int>(flaps);
    for (int listed : kFlapDetents)
        if (listed == detent && listed != 40) return detent / kFlapDetentPerRatio;
    return 1.0;
}

}  // namespace

// A tie keeps the lower detent, as only a strictly smaller distance replaces the best so far. A
// ratio of 0.3 is 12 on the detent scale and gives 10; 0.1875 is 7.5, midway between 5 and 10, and
// gives 5.
double FlapDetentFromRatio(double ratio) {
    int best = 0;
    for (int detent : kFlapDetents)
        if (std::fabs(detent - ratio * kFlapDetentPerRatio) < std::fabs(best - ratio * kFlapDetentPerRatio))
            best = detent;
    return best;
}

// Scale is multiplied by when writing and divided by when reading, so it must never be 0. Each
// Field must name a record column, and an entry with '#' takes four columns in a row, which the
// next entry must leave free.
const FdrColumn kFdrColumnTable[] = {
    {3, "Longitude", 1.0, Interpolation::Degrees180},
    {4, "Latitude", 1.0, L},
    {5, "Altitude", 1.0, L},
    {6, "AltitudeAgl", 1.0, L},
    {7, "Aileron", kControlRatioPerDegree, L},
    {8, "Elevator", kControlRatioPerDegree, L},
    {9, "Rudder", kControlRatioPerDegree, L},
    {10, "Pitch", 1.0, L},
    {11, "Roll", 1.0, L},
    {12, "Heading", 1.0, Interpolation::Degrees360},
    {13, "IndicatedAirspeed", 1.0, L},
    {14, "Vvi", kFeetPerMinutePerMetrePerSecond, L},
    {17, "MachNumber", 1.0, L},
    {18, "Alpha", 1.0, L},
    {kFlapHandleColumn, "Flaps", 1.0 / kFlapDetentPerRatio, H},
    {21, "FlapRatio", 1.0, L},
    {23, "SpoilerCtrl", 1.0, L},
    {kFirstGearColumn, "LandingGear", 1.0, L},
    {28, "ElevatorTrim", 1.0, L},
    {43, "OverOuterMarker", 1.0, H},
    {44, "OverMiddleMarker", 1.0, H},
    {45, "OverInnerMarker", 1.0, H},
    {67, "Engine#.Throttle", 1.0, L},
    {75, "Engine#.PropSpeed", 1.0 / kRadiansPerSecondPerRpm, L},
    {79, "Engine#.PropPitch", 1.0, L},
    {83, "Engine#.N1", 1.0, L},
    {87, "Engine#.N2", 1.0, L},
    {91, "Engine#.ManifoldPressure", 1.0, L},
    {95, "Engine#.Epr", 1.0, L},
    {99, "Engine#.Torque", 1.0 / kNewtonMetresPerFootPound, L},
    {103, "Engine#.FuelFlow", kLbPerHourPerRecordFuelFlow, L},
    {107, "Engine#.Itt", 1.0, L},
    {111, "Engine#.Egt", 1.0, L},
    {115, "Engine#.Cht", kChtFullScaleCelsius, L},
};
const int kFdrColumnTableCount = static_cast<int>(sizeof kFdrColumnTable / sizeof kFdrColumnTable[0]);

FdrFile ReadFdr(std::istream &in, std::vector<std::string> &warnings) {
    CsvReader reader(in);
    std::vector<std::string> cells;
    ReadPreamble(reader, cells);
    FdrFile file;
    bool sawAircraft = false;
    std::vector<std::string> unknown;
    while (reader.Next(cells)) {
        const int line = reader.LineNumber();
        const std::string keyword = Upper(cells[0]);
        // A blank line is one empty cell. A line that starts with a comma has more cells and is
        // reported below as unknown.
        if (keyword.empty() && cells.size() == 1) continue;
        if (keyword == "DATA") {
            // An input that never ends stops at the longest flight a file holds.
            if (file.Rows.size() == kMostTrackRecords)
                throw Failure(Where(line) + ": more than " + std::to_string(kMostTrackRecords) +
                              " DATA rows, more than a flight file holds");
            file.Rows.push_back(ReadDataRow(cells, line));
            continue;
        }
        // Refused, where an unknown keyword only gives a warning.
        if (keyword == "DREF") throw Failure(Where(line) + ": DREF columns belong to later versions of the format");
        if (keyword == "TAIL" && !sawAircraft) throw Failure(Where(line) + ": TAIL comes before ACFT");
        sawAircraft = sawAircraft || keyword == "ACFT";
        if (!IsKnownHeader(keyword)) {
            warnings.push_back(Where(line) + ": unknown line \"" + cells[0] + "\" ignored");
            continue;
        }
        file.Headers.push_back({keyword, std::vector<std::string>(cells.begin() + 1, cells.end())});
    }
    // TrackFromFdr therefore gets at least one row from a file read here.
    if (file.Rows.empty()) throw Failure("the file has no DATA rows");
    return file;
}

Track TrackFromFdr(const FdrFile &file, std::vector<std::string> &warnings, bool lenient) {
    Track track;
    std::vector<std::pair<int, double>> sources;  // .fdr column index, scale
    // Channels and sources are filled in the same visit, so value c of each sample belongs to
    // track column c.
    ForEachMappedColumn([&](const FdrColumn &column, int index, const std::string &field) {
        track.AddChannel(field.c_str(), column.Kind, "DATA value " + std::to_string(index + 1));
        sources.emplace_back(index, column.Scale);
    });
    for (const Sample &row : file.Rows) {
        Sample sample{row.Time, {}, row.Line};
        // The inverse of FdrRowFromRecord: a flap handle of 0.25 divided by 1/40 is detent 10.
        for (const auto &[index, scale] : sources)
            sample.Values.push_back(row.Values[static_cast<std::size_t>(index)] / scale);
        track.Samples.push_back(std::move(sample));
    }
    // Comes before the flaps are snapped, because FlapDetentFromRatio would turn a NaN into detent
    // 0 and hide it from the check.
    if (const int replaced = CheckPhysicalValues(track, lenient))
        warnings.push_back(std::to_string(replaced) +
                           " values that are NaN, infinite or out of range took the last good value");
    // Flaps hold the detent, as the plug-in reads it.
    for (std::size_t c = 0; c < track.Columns.size(); ++c)
        if (track.Columns[c]->Name == "Flaps")
            for (Sample &sample : track.Samples)
                sample.Values[c] = FlapDetentFromRatio(sample.Values[c] / kFlapDetentPerRatio);
    if (const int dropped = DropRowsOutOfTimeOrder(track.Samples))
        warnings.push_back(std::to_string(dropped) +
                           " DATA rows whose time does not follow the row before were left out");
    // Gaps are looked for after the drop, so they are those between the rows that stay.
    ReportTimeGaps(track.Samples, warnings);
    track.Neutral = NeutralRecord(CountEngines(file));
    return track;
}

void FdrRowFromRecord(const unsigned char *record, double t, double row[kFdrColumns]) {
    // Columns with neither a table entry nor a placeholder stay 0.
    for (int i = 0; i < kFdrColumns; ++i) row[i] = 0.0;
    row[0] = t;
    row[kOatColumn - 1] = kStandardOatCelsius;
    row[kAltimeterColumn - 1] = kStandardAltimeterInHg;
    ForEachMappedColumn([&](const FdrColumn &column, int index, const std::string &field) {
        row[index] = ReadValue(*FindRecordColumn(field), record) * column.Scale;
    });
    // Replaces what the table's scale gave this column, so it must follow the visit: detent 7
    // would be 0.175 by scale, but the plug-in gives 1.
    row[kFlapHandleColumn - 1] = PluginFlapRatio(ReadValue(*FindRecordColumn("Flaps"), record));
    const double gear = row[kFirstGearColumn - 1];
    // The handle counts as down only with the gear fully down; a gear at 0.5 leaves it at 0.
    row[kGearHandleColumn - 1] = gear >= 1.0 ? 1.0 : 0.0;
    // The constant counts from 1, so as an index it is already the second gear column. The record
    // has one gear value for all three.
    row[kFirstGearColumn] = row[kFirstGearColumn + 1] = gear;
}

// Both texts go in as they are, so neither may hold a line break, and a comma in them starts a new
// cell.
std::string FdrHeaderText(const std::string &comment, const std::string &aircraft) {
    std::string text = "A\n1\n\nCOMM," + comment + "\n";
    if (!aircraft.empty()) text += "ACFT," + aircraft + "\n";
    return text + "\n";
}

std::string FdrDataLine(const double row[kFdrColumns]) {
    std::string line = "DATA,";
    char number[tarnwick::number_text::kMaxShortest];
    for (int i = 0; i < kFdrColumns; ++i) {
        // Values the text cannot hold (NaN, infinities) become 0.
        const double value = std::isfinite(row[i]) ? row[i] : 0.0;
        line.append(number, tarnwick::number_text::WriteShortest(number, value));
        // The last number gets a comma too, which ReadDataRow allows for.
        line += ',';
    }
    line += '\n';
    return line;
}

}  // namespace tarnwick::frd
