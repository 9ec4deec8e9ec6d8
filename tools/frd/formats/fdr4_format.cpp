/*
 * Reads version 4 X-Plane .fdr text into a PositionFlight and writes records out as text of the
 * same format. On import, ReadFdr4 sorts lines by their first cell into rows and header lines,
 * which share one Fdr4State; the DREF lines decide the columns, so they must precede the first
 * row. On export, Fdr4HeaderText comes first and Fdr4RowLine adds one line per record. Both
 * directions rest on kDrefFields, which ties a dataref to a record field and a unit factor: import
 * multiplies by the factor, export divides by it.
 */
#include "formats/fdr4_format.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "failure.h"
#include "formats/fdr_format.h"
#include "formats/input_bytes.h"
#include "formats/iso_time.h"
#include "common/number_text.h"
#include "record_columns.h"
#include "common/units.h"

namespace tarnwick::frd {

using namespace tarnwick::units;

namespace {

constexpr std::size_t kLongestFdrLine = 1 << 16;
// Also the index of the first DREF cell in a row, since the DREF columns follow the position
// directly.
constexpr int kRowPositionColumns = 7;  // time, lon, lat, alt, heading, pitch, roll
constexpr Interpolation L = Interpolation::Linear;

std::string At(int line) { return "line " + std::to_string(line); }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::strchr(" \t\r", text.front()) != nullptr) text.remove_prefix(1);
    while (!text.empty() && std::strchr(" \t\r", text.back()) != nullptr) text.remove_suffix(1);
    return text;
}

// The cells are views into `line` and are valid only as long as its text is. An empty line gives
// one empty cell, which ReadFdr4 takes as the sign of a blank line.
std::vector<std::string_view> SplitCommas(std::string_view line) {
    std::vector<std::string_view> cells;
    std::size_t at = 0;
    while (true) {
        const std::size_t comma = line.find(',', at);
        cells.push_back(Trim(line.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at)));
        if (comma == std::string_view::npos) break;
        at = comma + 1;
    }
    // Only one empty cell is dropped: "a,b," gives two cells, but "a,b,," gives three, the last
    // one empty.
    if (cells.size() > 1 && cells.back().empty()) cells.pop_back();  // a trailing comma
    return cells;
}

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char &c : out) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return out;
}

// Infinities and NaN are refused here, so no cell, date part or scale can carry them into a fix.
bool Number(std::string_view text, double *value) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    return tarnwick::number_text::ReadWhole(text, *value) && std::isfinite(*value);
}

// `column` serves only the message; it is the number of the value as a user would count it, not
// always the cell's index.
double CellNumber(std::string_view cell, int line, int column) {
    double value = 0.0;
    if (!Number(cell, &value))
        throw Failure(At(line) + ", value " + std::to_string(column) + ": " + Quoted(cell) + " is not a number");
    return value;
}

// "05/23/2025" or "05/23/25".
bool ParseFdrDate(std::string_view text, long long *days) {
    const std::size_t a = text.find('/'), b = a == std::string_view::npos ? a : text.find('/', a + 1);
    if (b == std::string_view::npos) return false;
    double m = 0, d = 0, y = 0;
    if (!Number(text.substr(0, a), &m) || !Number(text.substr(a + 1, b - a - 1), &d) || !Number(text.substr(b + 1), &y))
        return false;
    // Two-digit years all fall in the 2000s: 25 becomes 2025 and 99 becomes 2099.
    if (y < 100) y += 2000;
    // Checked while still doubles, so the casts below cannot overflow an int.
    if (!(m >= 1 && m <= 12 && d >= 1 && d <= 31 && y >= 1900 && y <= 9999)) return false;
    return DaysOfDate(static_cast<int>(y), static_cast<int>(m), static_cast<int>(d), days);
}

// One DREF line, and so one column of every version 4 row. Its index in Fdr4State::Drefs locates
// its cell, which is why a DREF without a Target is kept too.
struct Dref {
    std::string Dataref;
    double Scale = 1.0;
    const DrefField *Target = nullptr;  // null: no record field
};

// "sim/path<TAB>scale // comment"
Dref ReadDref(std::string_view value, int line) {
    // The comment goes first, so that its words are not taken for the scale. A dataref's single
    // slashes do not match. "sim/x<TAB>2.0 // note" leaves the dataref "sim/x" and the scale 2.0;
    // with no scale given, 1.0 stays.
    const std::size_t comment = value.find("//");
    value = Trim(value.substr(0, comment));
    const std::size_t blank = value.find_first_of(" \t");
    Dref dref;
    dref.Dataref = std::string(value.substr(0, blank));
    if (dref.Dataref.empty()) throw Failure(At(line) + ": DREF names no dataref");
    if (blank != std::string_view::npos) {
        const std::string_view scale = Trim(value.substr(blank));
        if (!scale.empty() && !Number(scale, &dref.Scale))
            throw Failure(At(line) + ": the DREF's scale " + Quoted(scale) + " is not a number");
    }
    dref.Target = FindDrefField(dref.Dataref);
    return dref;
}

// What the lines read so far have set. Rows use the values as they stand at that moment, so a DATE
// or TIME line affects only the rows after it.
struct Fdr4State {
    PositionFlight Flight;
    std::vector<Dref> Drefs;
    // Stays 0 without a DATE line; times then count from day 0.
    long long Days = 0;
    double StartClock = 0.0;  // TIME, for DATA rows
    // Negative until the first version 4 row, so that this row is not compared with an earlier
    // one.
    double LastClock = -1.0;
    long long DayOffset = 0;
    bool RowsBegun = false;
};

// The cells of longitude, latitude, altitude, heading, pitch and roll in a
// version 4 row (after its time) and in a DATA row (after "DATA").
constexpr std::size_t kRowPositionCells[6] = {1, 2, 3, 4, 5, 6};
// The order is that of the targets in ReadPosition, not of the file: heading is the last value of
// a DATA row (12) but comes before pitch (10) and roll (11) here.
constexpr std::size_t kDataPositionCells[6] = {3, 4, 5, 12, 10, 11};

// `valueOfCell` turns a cell's index into the value number messages name.
void ReadPosition(const std::vector<std::string_view> &cells, const std::size_t (&at)[6], int valueOfCell, int line,
                  Fix &fix) {
    // Must keep the order of the two cell tables above. The cells are indexed without a check, so
    // callers compare the row's size first.
    double *const targets[6] = {&fix.Longitude,      &fix.Latitude,     &fix.AltitudeFeet,
                                &fix.HeadingDegrees, &fix.PitchDegrees, &fix.RollDegrees};
    for (int i = 0; i < 6; ++i) *targets[i] = CellNumber(cells[at[i]], line, static_cast<int>(at[i]) + valueOfCell);
}

// Turns one version 4 row into a fix. Cells beyond the wanted count are ignored; too few stop the
// import.
void ReadRow(Fdr4State &state, const std::vector<std::string_view> &cells, double clock, int line) {
    const std::size_t wanted = kRowPositionColumns + state.Drefs.size();
    if (cells.size() < wanted)
        throw Failure(At(line) + ": the row has " + std::to_string(cells.size()) + " values, and needs " +
                      std::to_string(wanted) +
                      " (time, longitude, latitude, altitude, heading, pitch, roll and one per DREF)");
    // A row holds only a time of day, so a drop of more than 12 hours means midnight has passed:
    // 23:59:58 to 00:00:01 drops 86397 seconds and adds a day. A smaller step back, such as
    // 10:00:05 to 10:00:04, stays on the same day.
    if (state.LastClock >= 0.0 && clock < state.LastClock - 12 * 3600.0) ++state.DayOffset;
    state.LastClock = clock;
    Fix fix;
    fix.Line = line;
    fix.Time = static_cast<double>(state.Days + state.DayOffset) * 86400.0 + clock;
    ReadPosition(cells, kRowPositionCells, 1, line, fix);
    for (std::size_t d = 0; d < state.Drefs.size(); ++d) {
        const Dref &dref = state.Drefs[d];
        // The index still moves on, so later DREFs find their own cells. The skipped cell is not
        // parsed and may hold any text.
        if (dref.Target == nullptr) continue;
        const double value =
            CellNumber(cells[kRowPositionColumns + d], line, static_cast<int>(kRowPositionColumns + d + 1));
        // Pushed only for DREFs with a Target, in file order, just as ReadHeader fills
        // ExtraFields; that keeps Extra[i] the value of ExtraFields[i]. A vvi_fpm_pilot cell of
        // 1000 with scale 1.0 is stored as 5.08 metres per second.
        fix.Extra.push_back(value * dref.Scale * dref.Target->RecordPerDataref);
    }
    state.Flight.Fixes.push_back(std::move(fix));
}

// A version 1 DATA row: seconds from TIME in column 1, position in 3 to 5,
// pitch, roll, heading in 10 to 12.
void ReadDataRow(Fdr4State &state, const std::vector<std::string_view> &cells, int line) {
    if (cells.size() < 13) throw Failure(At(line) + ": a DATA row needs at least 12 values");
    Fix fix;
    fix.Line = line;
    // No midnight check is needed, because the seconds simply run on: TIME 23:59:50 and a value of
    // 20 give 86410, ten seconds into the next day.
    fix.Time = static_cast<double>(state.Days) * 86400.0 + state.StartClock + CellNumber(cells[1], line, 1);
    ReadPosition(cells, kDataPositionCells, 0, line, fix);
    // DREF values are not read from DATA rows, but Extra must still have one entry per extra
    // field; zeros fill it.
    fix.Extra.assign(state.Flight.ExtraFields.size(), 0.0);
    state.Flight.Fixes.push_back(std::move(fix));
}

// Applies one header line to the state. Keywords without a branch here change nothing.
void ReadHeader(Fdr4State &state, const std::string &keyword, const std::vector<std::string_view> &cells,
                std::string_view line, int number, std::vector<std::string> &warnings) {
    const std::size_t comma = line.find(',');
    // Taken from the whole line rather than from the cells, so a value may itself contain commas:
    // "ACFT, One, Two" gives "One, Two".
    const std::string_view value = Trim(comma == std::string_view::npos ? std::string_view() : line.substr(comma + 1));
    if (keyword == "DREF") {
        // Fixes already stored would have fewer Extra values than ExtraFields has entries.
        if (state.RowsBegun)
            throw Failure(At(number) + ": a DREF after the rows began (each DREF adds a column to every row)");
        Dref dref = ReadDref(value, number);
        if (dref.Target != nullptr) {
            state.Flight.ExtraFields.push_back({dref.Target->Field, dref.Target->Kind});
        } else {
            warnings.push_back(At(number) + ": the record has no field for " + dref.Dataref +
                               "; its column is left out");
        }
        state.Drefs.push_back(std::move(dref));
    } else if (keyword == "ACFT") {
        state.Flight.Aircraft = std::string(value);
    } else if (keyword == "DATE") {
        if (!ParseFdrDate(value, &state.Days))
            throw Failure(At(number) + ": " + Quoted(value) + " is not a date (MM/DD/YYYY)");
    } else if (keyword == "TIME") {
        if (!ParseClockTime(value, &state.StartClock))
            throw Failure(At(number) + ": " + Quoted(value) + " is not a time (HH:MM:SS)");
    }
    (void)cells;
}

// Tests only the shape, to tell a row from a keyword; ParseClockTime judges the value. The size
// test comes first because it guards the indexing.
bool IsClock(std::string_view cell) {
    return cell.size() >= 8 && cell[2] == ':' && cell[5] == ':' && cell[0] >= '0' && cell[0] <= '9';
}

}  // namespace

// The record's value is the dataref's value times the third entry. The sim/cockpit2/ entries are
// alternative sources for import and are not written. Each written entry must name an existing
// record column, since Fdr4RowLine dereferences the lookup. In the engine macro, n is the
// dataref's element from 0 and e the record's engine from 1, so ENGN_N1_[0] goes to Engine1.N1.
const DrefField kDrefFields[] = {
    {"sim/flightmodel/position/indicated_airspeed", "IndicatedAirspeed", 1.0, L},
    {"sim/cockpit2/gauges/indicators/airspeed_kts_pilot", "IndicatedAirspeed", 1.0, L},
    {"sim/flightmodel/misc/h_ind", "IndicatedHeight", 1.0, L},
    {"sim/cockpit2/gauges/indicators/altitude_ft_pilot", "IndicatedHeight", 1.0, L},
    {"sim/flightmodel/position/vh_ind", "Vvi", 1.0, L},
    {"sim/cockpit2/gauges/indicators/vvi_fpm_pilot", "Vvi", kMetresPerSecondPerFootPerMinute, L},
    {"sim/flightmodel/position/groundspeed", "GroundSpeed", 1.0, L},
    {"sim/cockpit2/gauges/indicators/ground_speed_kt", "GroundSpeed", kMetresPerSecondPerKnot, L},
    {"sim/flightmodel/position/hpath", "HPath", 1.0, Interpolation::Degrees360},
    {"sim/flightmodel/position/vpath", "VPath", 1.0, L},
    {"sim/flightmodel/position/alpha", "Alpha", 1.0, L},
    {"sim/flightmodel/misc/machno", "MachNumber", 1.0, L},
    {"sim/flightmodel/position/magnetic_variation", "MagneticVariation", 1.0, L},
    {"sim/flightmodel/controls/flaprat", "FlapRatio", 1.0, L},
    {"sim/flightmodel/controls/elv_trim", "ElevatorTrim", 1.0, L},
    {"sim/flightmodel/controls/sbrkrat", "SpoilerCtrl", 1.0, L},
    {"sim/aircraft/parts/acf_gear_deploy[0]", "LandingGear", 1.0, L},
#define FRD_ENGINE_DREFS(n, e)                                                                                     \
    {"sim/flightmodel/engine/ENGN_thro[" #n "]", "Engine" #e ".Throttle", 1.0, L},                                 \
        {"sim/flightmodel/engine/ENGN_N1_[" #n "]", "Engine" #e ".N1", 1.0, L},                                    \
        {"sim/flightmodel/engine/ENGN_N2_[" #n "]", "Engine" #e ".N2", 1.0, L},                                    \
        {"sim/flightmodel/engine/ENGN_tacrad[" #n "]", "Engine" #e ".EngineSpeed", 1.0, L},                        \
        {"sim/flightmodel/engine/POINT_tacrad[" #n "]", "Engine" #e ".PropSpeed", 1.0, L},                         \
        {"sim/flightmodel/engine/ENGN_MPR[" #n "]", "Engine" #e ".ManifoldPressure", 1.0, L}, {                    \
        "sim/flightmodel/engine/ENGN_FF_[" #n "]", "Engine" #e ".FuelFlow", kRecordFuelFlowPerKilogramPerSecond, L \
    }
    FRD_ENGINE_DREFS(0, 1),
    FRD_ENGINE_DREFS(1, 2),
    FRD_ENGINE_DREFS(2, 3),
    FRD_ENGINE_DREFS(3, 4),
#undef FRD_ENGINE_DREFS
};
const int kDrefFieldCount = static_cast<int>(sizeof kDrefFields / sizeof kDrefFields[0]);

// Returns a pointer into the static table, or null for an unknown dataref. Exact names are tried
// over the whole table before the shorter spelling.
const DrefField *FindDrefField(std::string_view dataref) {
    for (const DrefField &field : kDrefFields)
        if (dataref == field.Dataref) return &field;
    // A scalar dataref may be named without its "[0]".
    for (const DrefField &field : kDrefFields) {
        const std::string_view name(field.Dataref);
        // The size test must stay first: it keeps substr from throwing when `dataref` is longer
        // than the name.
        if (name.size() == dataref.size() + 3 && name.substr(0, dataref.size()) == dataref &&
            name.substr(dataref.size()) == "[0]")
            return &field;
    }
    return nullptr;
}

// Returns 0 for text that is not an .fdr file, without throwing. "4" and "4.0" both give 4; "4.5"
// gives 0.
int FdrVersion(std::string_view text) {
    TextLines lines(text, kLongestFdrLine, "an .fdr file");
    std::string_view line;
    if (!lines.Next(line)) return 0;
    // Skips a UTF-8 byte order mark, which would otherwise hide the "A" or "I". The cast matters
    // where char is signed, as the byte would then compare as negative.
    if (!line.empty() && static_cast<unsigned char>(line[0]) == 0xEF)
        line.remove_prefix(std::min<std::size_t>(3, line.size()));
    const std::string first = Upper(Trim(line));
    if ((first != "A" && first != "I") || !lines.Next(line)) return 0;
    double version = 0.0;
    if (!Number(Trim(line), &version) || version < 1.0 || version > 99.0 || version != std::floor(version)) return 0;
    return static_cast<int>(version);
}

PositionFlight ReadFdr4(std::string_view text, std::vector<std::string> &warnings) {
    const int version = FdrVersion(text);
    if (version == 0) throw Failure("line 1: expected \"A\" or \"I\" and then the format version (not an .fdr file)");
    if (version != 4)
        throw Failure("version " + std::to_string(version) +
                      " of the .fdr format is not supported here (versions 1 and 4)");
    TextLines lines(text, kLongestFdrLine, "an .fdr file");
    std::string_view line;
    // FdrVersion read these two lines through a TextLines of its own; this one starts over, so
    // they are passed by again and line numbers still count from the top of the file.
    lines.Next(line);
    lines.Next(line);
    Fdr4State state;
    state.Flight.Unit = "line";
    bool cutOff = false;
    while (lines.Next(line)) {
        const int number = lines.LineNumber();
        const std::vector<std::string_view> cells = SplitCommas(line);
        if (cells.size() == 1 && cells[0].empty()) continue;
        // Must run before ReadRow, which throws on a short row. Only a last line without a newline
        // is forgiven; a short row elsewhere still stops the import, and a last row with all its
        // cells is kept even without a newline.
        if (!lines.EndedByNewline() && IsClock(cells[0]) && cells.size() < kRowPositionColumns + state.Drefs.size()) {
            warnings.push_back(At(number) + ": the last row is cut off and left out");
            cutOff = true;
            break;
        }
        double clock = 0.0;
        if (IsClock(cells[0])) {
            if (!ParseClockTime(cells[0], &clock))
                throw Failure(At(number) + ": " + Quoted(cells[0]) + " is not a time of day");
            state.RowsBegun = true;
            ReadRow(state, cells, clock, number);
            continue;
        }
        const std::string keyword = Upper(cells[0]);
        if (keyword == "DATA") {
            state.RowsBegun = true;
            ReadDataRow(state, cells, number);
            continue;
        }
        // Most of these are accepted and then ignored; only ACFT, TIME, DATE and DREF have an
        // effect. Anything else stops the import, so a damaged row is not passed over silently.
        static const char *const kKnown[] = {"COMM", "ACFT", "TAIL", "TIME", "DATE", "PRES", "TEMP",
                                             "WIND", "CALI", "WARN", "TEXT", "MARK", "EVNT", "DREF"};
        bool known = false;
        for (const char *name : kKnown) known = known || keyword == name;
        if (!known)
            throw Failure(At(number) + ": " + Quoted(cells[0]) + " is neither a keyword nor a row's time of day");
        ReadHeader(state, keyword, cells, line, number, warnings);
    }
    (void)cutOff;
    if (state.Flight.Fixes.empty()) throw Failure("the file has no rows (only its header)");
    // A member of a local is not moved implicitly on return; without std::move the whole flight
    // would be copied.
    return std::move(state.Flight);
}

namespace {

// The DREFs to-fdr writes: the record's own datarefs, not the gauges'.
template <typename Visit>
void ForEachWrittenDref(Visit visit) {
    // Header and rows both go through this loop, so their columns agree in number and order.
    // Letting the gauges in would write fields such as IndicatedAirspeed twice.
    for (const DrefField &field : kDrefFields)
        if (std::strncmp(field.Dataref, "sim/cockpit2/", 13) != 0) visit(field);
}

// A record value in its shortest text (a float field's as a float); values
// the text cannot hold (NaN, infinities) become 0.
void AppendValue(std::string &line, const RecordColumn &column, const unsigned char *record, double divisor) {
    // The reverse of the import's multiplication, which lets the header give every DREF the scale
    // 1.0.
    double value = ReadValue(column, record) / divisor;
    // Number refuses such values, so a single one would make ReadFdr4 reject the file.
    if (!std::isfinite(value)) value = 0.0;
    char number[tarnwick::number_text::kMaxShortest];
    line += ", ";
    // Shortened as a double, a float holding 0.1 would come out as 0.10000000149011612. A divided
    // value is a true double and keeps its digits.
    if (column.Field->Type == tarnwick::FieldType::Float && divisor == 1.0)
        line.append(number, tarnwick::number_text::WriteShortest(number, static_cast<float>(value)));
    else
        line.append(number, tarnwick::number_text::WriteShortest(number, value));
}

}  // namespace

// The first two lines are what FdrVersion looks for. Both arguments go in unchanged, so they must
// not contain line breaks, which would start new header lines. No DATE is written.
std::string Fdr4HeaderText(const std::string &comment, const std::string &aircraft) {
    std::string text = "A\n4\n\nCOMM, " + comment + "\n";
    if (!aircraft.empty()) text += "ACFT, " + aircraft + "\n";
    text += "TIME, 00:00:00\n\n";
    ForEachWrittenDref([&](const DrefField &field) { text += "DREF, " + std::string(field.Dataref) + "\t1.0\n"; });
    return text + "\nCOMM, time, longitude, latitude, altitude (ft MSL), heading (true), pitch, roll, then the DREFs\n";
}

std::string Fdr4RowLine(const unsigned char *record, double seconds) {
    // Rounding to whole microseconds before splitting lets 59.9999996 carry to 00:01:00.000000
    // instead of showing 60 seconds. The remainder drops full days: 90061 seconds prints as
    // 01:01:01.000000. ReadRow finds the day again if rows on either side of midnight are less
    // than 12 hours apart.
    const long long micro = std::llround(seconds * 1e6) % (86400LL * 1000000LL);
    char clock[32];
    std::snprintf(clock, sizeof clock, "%02lld:%02lld:%02lld.%06lld", micro / 3600000000LL, micro / 60000000LL % 60,
                  micro / 1000000LL % 60, micro % 1000000LL);
    std::string line = clock;
    // The order is fixed by kRowPositionCells on the reading side and by the closing COMM line of
    // the header.
    for (const char *field : {"Longitude", "Latitude", "Altitude", "Heading", "Pitch", "Roll"})
        AppendValue(line, *FindRecordColumn(field), record, 1.0);
    ForEachWrittenDref([&](const DrefField &field) {
        AppendValue(line, *FindRecordColumn(field.Field), record, field.RecordPerDataref);
    });
    return line + "\n";
}

std::string DescribeFdrFields() {
    std::string text =
        "X-Plane .fdr, version 4 (version 1 as from-fdr reads it):\n"
        "  time: the row's time of day HH:MM:SS.ffffff on the DATE (MM/DD/YYYY), a day later past midnight;\n"
        "    DATA rows: their seconds after TIME.\n"
        "  Longitude, Latitude: degrees; Altitude: feet MSL; Heading (true), Pitch, Roll: degrees, measured.\n"
        "  DREF columns (dataref value = column x scale), in the record:\n";
    for (const DrefField &field : kDrefFields) {
        // Only the first engine's entries are listed; the closing line speaks for elements [1] to
        // [3].
        if (std::strstr(field.Dataref, "[1]") != nullptr || std::strstr(field.Dataref, "[2]") != nullptr ||
            std::strstr(field.Dataref, "[3]") != nullptr)
            continue;
        text += "    " + std::string(field.Dataref) + " -> " + field.Field + "\n";
    }
    return text +
           "    (engines 2 to 4 from the elements [1] to [3]); other DREF columns are left out with a warning.\n";
}

}  // namespace tarnwick::frd
