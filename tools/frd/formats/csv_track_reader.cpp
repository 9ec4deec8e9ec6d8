/*
 * Turns CSV text with a header line into a PositionFlight, one Fix for each row kept. The header
 * is settled first: FindColumns gives columns to roles, from known names and then from --columns,
 * and the unit factors are worked out once, so an unknown unit fails before a row is read. Each
 * row then goes through a RowReader, which looks cells up by role, and RowTime, which carries a
 * DayClock from row to row to notice midnight. Rows must therefore be read in file order. Fixes
 * come out in that order, neither sorted nor checked against the globe, which PutFixesInOrder
 * does.
 */
#include "formats/csv_track_reader.h"

#include <cmath>

#include "formats/csv_reader.h"
#include "failure.h"
#include "formats/iso_time.h"
#include "common/number_text.h"
#include "record_columns.h"
#include "common/units.h"

namespace tarnwick::frd {

using namespace tarnwick::units;

namespace {


// Count is the size of the arrays indexed by role (Layout::Roles, and degrees in ReadCsvTrack), so
// it must stay last. It has no entry in kRoles.
enum class Role {
    Time,
    Date,
    Latitude,
    Longitude,
    Altitude,
    Heading,
    Track,
    Pitch,
    Roll,
    GroundSpeed,
    Airspeed,
    Count
};

struct RoleNames {
    Role Which;
    const char *Key;       // the name --columns uses
    // FindColumns stops at the null pointer, so a role has room for seven names at most. They must
    // be written as SplitHeader leaves a header: lower case, with underscores for blanks and
    // hyphens.
    const char *Names[8];  // common header names, matched without case, units stripped
};

// Entries are found by Which or Key, so their order need not follow the enum. The order of the
// names within an entry does matter: the earlier name is preferred.
const RoleNames kRoles[] = {
    {Role::Time, "time", {"time", "timestamp", "utc", "datetime", "date_time", "time_utc", "gps_time", nullptr}},
    {Role::Date, "date", {"date", "utc_date", nullptr}},
    {Role::Latitude, "lat", {"lat", "latitude", nullptr}},
    {Role::Longitude, "lon", {"lon", "lng", "long", "longitude", nullptr}},
    {Role::Altitude, "alt", {"alt", "altitude", "ele", "elevation", "alt_msl", "altmsl", "height", nullptr}},
    {Role::Heading, "heading", {"heading", "hdg", "true_heading", nullptr}},
    {Role::Track, "track", {"course", "track", "trk", "cog", nullptr}},
    {Role::Pitch, "pitch", {"pitch", nullptr}},
    {Role::Roll, "roll", {"roll", "bank", nullptr}},
    {Role::GroundSpeed, "gs", {"speed", "gs", "groundspeed", "ground_speed", "gndspd", "sog", nullptr}},
    {Role::Airspeed, "ias", {"ias", "airspeed", "indicated_airspeed", nullptr}},
};

// Changes ASCII letters only, so the bytes of a UTF-8 degree sign in a unit pass through
// unchanged.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char &c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return out;
}

// "Altitude (ft)" -> name "altitude", unit "ft"; "alt_m" -> "alt", "m".
void SplitHeader(const std::string &header, std::string *name, std::string *unit) {
    std::string text = Lower(TrimBlanks(header));
    unit->clear();
    const std::size_t open = text.find_first_of("([");
    if (open != std::string::npos) {
        // Without a closing bracket the rest of the header is the unit: "alt (ft" still gives
        // "ft".
        const std::size_t close = text.find_first_of(")]", open);
        *unit = std::string(TrimBlanks(std::string_view(text).substr(
            open + 1, close == std::string::npos ? std::string::npos : close - open - 1)));
        text = std::string(TrimBlanks(std::string_view(text).substr(0, open)));
    }
    // The order of the suffixes does not matter: each starts with its only underscore, so
    // "speed_ms" cannot match "_m". The unit is kept without the underscore, "ms" here, and
    // KnotsPerSpeedUnit has to know that spelling beside the bracketed "m/s".
    for (const char *suffix : {"_ft", "_feet", "_m", "_kt", "_kts", "_ms", "_kmh", "_mph", "_fps", "_deg", "_rad"}) {
        const std::string s(suffix);
        // The strict comparison keeps a header that is nothing but a suffix from losing its whole
        // name.
        if (text.size() > s.size() && text.compare(text.size() - s.size(), s.size(), s) == 0) {
            *unit = s.substr(1);
            text.erase(text.size() - s.size());
            break;
        }
    }
    // Lets "Ground Speed" and "ground-speed" both match the known name "ground_speed".
    for (char &c : text)
        if (c == ' ' || c == '-') c = '_';
    *name = text;
}

struct Column {
    // -1 means the file has no such column; RowReader::Has and the checks in ReadCsvTrack rely on
    // it.
    int Index = -1;
    std::string Unit;
};

// A column that --columns sends straight to a record field. Its numbers are passed on without
// conversion, so they must already be in the field's unit.
struct Extra {
    int Index;
    std::string Field;
};

struct Layout {
    Column Roles[static_cast<int>(Role::Count)];
    std::vector<Extra> Extras;
    Column &operator[](Role role) { return Roles[static_cast<int>(role)]; }
    const Column &operator[](Role role) const { return Roles[static_cast<int>(role)]; }
};

// Compares exactly, so the key must already be lower case; PositionRoleKey sees to that. Null
// means the name is no role.
const RoleNames *RoleByKey(const std::string &key) {
    for (const RoleNames &role : kRoles)
        if (key == role.Key) return &role;
    return nullptr;
}

// The role a --columns field names: its key ("alt"), or a record field
// that is the position itself (Latitude, Longitude, Altitude).
std::string PositionRoleKey(const std::string &field) {
    if (field == "Latitude") return "lat";
    if (field == "Longitude") return "lon";
    if (field == "Altitude") return "alt";
    // Lowering the rest lets a record field spelled like a key, such as "Pitch", reach the role,
    // where the header's unit is applied, instead of becoming an Extra.
    return Lower(field);
}

// Works in two passes: known names first, then the --columns pairs, which replace what the first
// pass found. A role left without a column keeps Index -1; it is the caller that decides which
// roles are required.
Layout FindColumns(const std::vector<std::string> &headers, const ImportOptions &options) {
    Layout layout;
    std::vector<std::string> names(headers.size()), units(headers.size());
    for (std::size_t i = 0; i < headers.size(); ++i) SplitHeader(headers[i], &names[i], &units[i]);
    // The names are the outer loop, so preference beats position: with headers "utc,time" the time
    // role takes "time", though "utc" comes first. Of two columns with the same name, the first is
    // taken.
    for (const RoleNames &role : kRoles)
        for (int n = 0; role.Names[n] != nullptr && layout[role.Which].Index < 0; ++n)
            for (std::size_t i = 0; i < names.size(); ++i)
                if (names[i] == role.Names[n]) {
                    layout[role.Which] = {static_cast<int>(i), units[i]};
                    break;
                }
    // --columns NAME=FIELD,...: a header named NAME fills FIELD.
    std::string_view rest(options.Columns);
    // Pairs are cut at commas and at the first equals sign, so a column whose header holds either
    // cannot be named here. A trailing comma is harmless, but an empty pair in the middle is a
    // usage error.
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view pair = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos)
            throw UsageError("--columns takes NAME=FIELD pairs, not \"" + std::string(pair) + "\"");
        const std::string header(TrimBlanks(pair.substr(0, equals))), field(TrimBlanks(pair.substr(equals + 1)));
        int index = -1;
        // Compares with the header as written, unit included: "Altitude (ft)" has to be given in
        // full, not as "altitude". With no break in the loop, the last of several equal headers is
        // used.
        for (std::size_t i = 0; i < headers.size(); ++i)
            if (SameName(TrimBlanks(headers[i]), header)) index = static_cast<int>(i);
        if (index < 0) throw Failure("--columns: the file has no column \"" + header + "\"");
        // Roles are tried before record fields, so a name that is both becomes a role.
        if (const RoleNames *role = RoleByKey(PositionRoleKey(field))) {
            layout[role->Which] = {index, units[static_cast<std::size_t>(index)]};
            // A record field takes the record's unit unless the header names one.
            if (field == "Altitude" && layout[role->Which].Unit.empty()) layout[role->Which].Unit = "ft";
        } else if (FindRecordColumn(field) != nullptr) {
            layout.Extras.push_back({index, field});
        } else {
            throw Failure("--columns: \"" + field +
                          "\" is neither time, date, lat, lon, alt, heading, track, pitch, roll, "
                          "gs, ias nor a record field");
        }
    }
    return layout;
}

double FeetPerAltitudeUnit(const Layout &layout, const ImportOptions &options) {
    // --alt-unit overrides the header's unit. Unlike speeds and angles, an altitude with no unit
    // is refused rather than assumed, since metres read as feet would be wrong by a factor of
    // about 3.3.
    const std::string unit = !options.AltitudeUnit.empty() ? Lower(options.AltitudeUnit) : layout[Role::Altitude].Unit;
    if (unit == "ft" || unit == "feet" || unit == "ft msl") return 1.0;
    if (unit == "m" || unit == "metres" || unit == "meters" || unit == "metre" || unit == "meter") return kFeetPerMetre;
    if (unit.empty())
        throw Failure(
            "the altitude column does not say its unit: name it in the header (\"alt (ft)\", \"alt_m\") or give "
            "--alt-unit ft or m");
    throw Failure("the altitude's unit \"" + unit + "\" is neither ft nor m (--alt-unit ft or m)");
}

// Knots per unit of a speed column; throws Failure naming the column for a
// unit it does not know (knots when the header names none).
double KnotsPerSpeedUnit(const std::string &unit, const std::string &header) {
    struct SpeedUnit {
        const char *Names[4];
        double Knots;
    };
    // The first entry fills all four names and has no null, so the search goes over the whole
    // array and skips nulls instead of stopping at one. Feet per second go through metres: 100
    // ft/s is 30.48 m/s, about 59 kt.
    static const SpeedUnit kUnits[] = {
        {{"kt", "kts", "knots", "kn"}, 1.0},
        {{"m/s", "ms", "mps", nullptr}, kKnotsPerMetrePerSecond},
        {{"km/h", "kmh", "kph", nullptr}, kKnotsPerKmh},
        {{"mph", nullptr, nullptr, nullptr}, kKnotsPerMph},
        {{"ft/s", "fps", nullptr, nullptr}, kMetresPerFoot * kKnotsPerMetrePerSecond},
    };
    // A column that is absent also has an empty unit, so ReadCsvTrack can ask for the factor
    // without checking first.
    if (unit.empty()) return 1.0;
    for (const SpeedUnit &known : kUnits)
        for (const char *name : known.Names)
            if (name != nullptr && unit == name) return known.Knots;
    throw Failure("column \"" + header + "\": the speed unit \"" + unit + "\" is none of kt, m/s, km/h, mph, ft/s");
}

// Degrees per unit of an angle column (degrees when the header names none).
double DegreesPerAngleUnit(const std::string &unit, const std::string &header) {
    if (unit.empty() || unit == "deg" || unit == "degrees" || unit == "degree" || unit == "\u00b0") return 1.0;
    // The factor is multiplied with the cell: 0.5 rad becomes about 28.6 degrees.
    if (unit == "rad" || unit == "radians" || unit == "radian") return 1.0 / kRadiansPerDegree;
    throw Failure("column \"" + header + "\": the angle unit \"" + unit + "\" is neither deg nor rad");
}

// Looks up one row's cells by role. It holds references only, so the layout, headers and cells
// must outlive it, and it must not be used once the next record is read into the same cells.
class RowReader {
public:
    RowReader(const Layout &layout, const std::vector<std::string> &headers, const std::vector<std::string> &cells,
              int line)
        : layout_(layout), headers_(headers), cells_(cells), line_(line) {}

    // False for a column the file lacks, a row too short to reach it, and an empty cell alike.
    bool Has(Role role) const {
        const int at = layout_[role].Index;
        return at >= 0 && static_cast<std::size_t>(at) < cells_.size() && !cells_[static_cast<std::size_t>(at)].empty();
    }
    // Does no check of its own: call it only after Has has returned true for the role.
    const std::string &Text(Role role) const { return cells_[static_cast<std::size_t>(layout_[role].Index)]; }
    double Number(int index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= cells_.size())
            throw Failure("line " + std::to_string(line_) + ": the row has no column \"" +
                          headers_[static_cast<std::size_t>(index)] + "\"");
        const std::string &cell = cells_[static_cast<std::size_t>(index)];
        double value = 0.0;
        std::string_view text(cell);
        if (!text.empty() && text.front() == '+') text.remove_prefix(1);
        // The whole cell must be a number, and a finite one. A "nan" let through would look like
        // kNoValue, as if the source had measured nothing.
        if (!tarnwick::number_text::ReadWhole(text, value) || !std::isfinite(value))
            throw Failure("line " + std::to_string(line_) + ", column \"" + headers_[static_cast<std::size_t>(index)] +
                          "\": " + Quoted(cell) + " is not a number");
        return value;
    }
    double Number(Role role) const { return Number(layout_[role].Index); }
    // Only a missing or empty cell gives kNoValue; text that is not a number still throws. As
    // kNoValue is a NaN, it stays one when the caller multiplies it by a unit factor.
    double Optional(Role role) const { return Has(role) ? Number(role) : kNoValue; }

private:
    const Layout &layout_;
    const std::vector<std::string> &headers_;
    const std::vector<std::string> &cells_;
    int line_;
};

bool ParseDate(std::string_view text, long long *days) {
    double seconds = 0.0;
    // Only the first ten characters count, so a date cell that goes on with a time still gives its
    // date. 2024-05-01 is 1714521600 s, which is day 19844.
    if (!ParseIsoTime(text.substr(0, 10), &seconds)) return false;
    *days = static_cast<long long>(std::floor(seconds / 86400.0));
    return true;
}

// The times of day read so far on one date.
struct DayClock {
    long long Days = -1;   // the date, days since 1970
    long long DaysOn = 0;  // midnights passed on it
    double Last = -1.0;    // the last time of day, seconds
};

// Seconds since 1970 of a row's time: ISO 8601, epoch seconds, or a time of
// day on the row's date or --date (a day later past midnight).
double RowTime(const RowReader &row, const Layout &layout, const std::vector<std::string> &headers,
               const ImportOptions &options, int line, DayClock *clock) {
    const std::string &text = row.Text(Role::Time);
    double seconds = 0.0;
    // The order of the attempts decides the meaning: a full ISO time carries its own date, text
    // without a colon must be a plain number of seconds, and only what is left is a time of day.
    // The first two return without touching the clock.
    if (ParseIsoTime(text, &seconds)) return seconds;
    if (text.find(':') == std::string::npos) return row.Number(Role::Time);
    if (!ParseClockTime(text, &seconds))
        throw Failure("line " + std::to_string(line) + ", column \"" +
                      headers[static_cast<std::size_t>(layout[Role::Time].Index)] + "\": " + Quoted(text) +
                      " is not a time (ISO 8601, epoch seconds or hh:mm:ss)");
    long long days = 0;
    // The row's own date comes before --date, which serves rows whose date cell is empty or
    // absent. So --date is not even checked when no row needs it.
    if (row.Has(Role::Date)) {
        if (!ParseDate(row.Text(Role::Date), &days))
            throw Failure("line " + std::to_string(line) + ": " + Quoted(row.Text(Role::Date)) +
                          " is not a date (YYYY-MM-DD)");
    } else if (options.Date.empty()) {
        throw Failure("line " + std::to_string(line) + ": the time " + Quoted(text) +
                      " has no date: give --date YYYY-MM-DD");
    } else if (!ParseDate(options.Date, &days) || options.Date.size() != 10) {
        throw UsageError("--date \"" + options.Date + "\" is not YYYY-MM-DD");
    }
    // Past midnight on the same date (a date column that does not move on,
    // or --date) the clock is on the next day.
    if (days != clock->Days) *clock = DayClock{days};
    // Only a drop of more than 12 hours counts as midnight: 23:59:58 (86398 s) followed by
    // 00:00:03 (3 s) moves on a day, as 3 is below 43198. A row a few seconds out of order stays
    // on its day, to be sorted later.
    if (clock->Last >= 0.0 && seconds < clock->Last - 12 * 3600.0) ++clock->DaysOn;
    clock->Last = seconds;
    return static_cast<double>(days + clock->DaysOn) * 86400.0 + seconds;
}

}  // namespace

PositionFlight ReadCsvTrack(std::istream &in, const ImportOptions &options, std::vector<std::string> &warnings) {
    CsvReader reader(in);
    // Held as strings, not views, because the headers are used in messages long after the reader
    // has moved on to other records.
    std::vector<std::string> headers;
    if (!reader.Next(headers) || (headers.size() == 1 && headers[0].empty())) throw Failure("the file is empty");
    const Layout layout = FindColumns(headers, options);
    for (Role role : {Role::Time, Role::Latitude, Role::Longitude})
        if (layout[role].Index < 0)
            throw Failure("no " +
                          std::string(role == Role::Time       ? "time"
                                      : role == Role::Latitude ? "latitude"
                                                               : "longitude") +
                          " column (named as --help lists, or mapped with --columns NAME=FIELD)");
    const double feet = layout[Role::Altitude].Index >= 0 ? FeetPerAltitudeUnit(layout, options) : 1.0;
    if (layout[Role::Altitude].Index < 0) warnings.push_back("no altitude column: altitude 0");
    const auto header = [&](Role role) {
        return layout[role].Index >= 0 ? headers[static_cast<std::size_t>(layout[role].Index)] : std::string();
    };
    const double gsKnots = KnotsPerSpeedUnit(layout[Role::GroundSpeed].Unit, header(Role::GroundSpeed)),
                 iasKnots = KnotsPerSpeedUnit(layout[Role::Airspeed].Unit, header(Role::Airspeed));
    // Filled for the four angle roles only; the rest stay 0, so the angle lambda below must not be
    // called with another role.
    double degrees[static_cast<int>(Role::Count)] = {};
    for (Role role : {Role::Heading, Role::Track, Role::Pitch, Role::Roll})
        degrees[static_cast<int>(role)] = DegreesPerAngleUnit(layout[role].Unit, header(role));
    const auto angle = [&](const RowReader &row, Role role) {
        return row.Optional(role) * degrees[static_cast<int>(role)];
    };
    PositionFlight flight;
    // Same order as the values pushed into Fix::Extra further down; the two lists are matched by
    // position, so they must be built from the same layout.
    for (const Extra &extra : layout.Extras) flight.ExtraFields.push_back({extra.Field, Interpolation::Linear});
    std::vector<std::string> cells;
    DayClock clock;
    while (reader.Next(cells)) {
        const int line = reader.LineNumber();
        if (cells.size() == 1 && cells[0].empty()) continue;
        // A last line without a line break and with too few cells is taken as a recording that
        // stopped mid-row: it is dropped with a warning. A full last line is kept, and a short
        // line that does end in a break goes on to the checks below.
        if (!reader.EndedByNewline() && cells.size() < headers.size()) {
            warnings.push_back("line " + std::to_string(line) + " is cut off and left out");
            break;
        }
        const RowReader row(layout, headers, cells, line);
        // A row may be short as long as it reaches time, latitude and longitude; a role column
        // beyond its end counts as not measured.
        for (Role role : {Role::Time, Role::Latitude, Role::Longitude})
            if (static_cast<std::size_t>(layout[role].Index) >= cells.size())
                throw Failure("line " + std::to_string(line) + " has " + std::to_string(cells.size()) +
                              " values, fewer than the header's " + std::to_string(headers.size()) +
                              " columns (cut off?)");
        if (!row.Has(Role::Time) || !row.Has(Role::Latitude) || !row.Has(Role::Longitude))
            throw Failure("line " + std::to_string(line) + ": the row has no time or position");
        Fix fix;
        fix.Line = line;
        fix.Time = RowTime(row, layout, headers, options, line, &clock);
        fix.Latitude = row.Number(Role::Latitude);
        fix.Longitude = row.Number(Role::Longitude);
        fix.AltitudeFeet = row.Has(Role::Altitude) ? row.Number(Role::Altitude) * feet : 0.0;
        fix.HeadingDegrees = angle(row, Role::Heading);
        fix.TrackDegrees = angle(row, Role::Track);
        fix.PitchDegrees = angle(row, Role::Pitch);
        fix.RollDegrees = angle(row, Role::Roll);
        fix.GroundSpeedKnots = row.Optional(Role::GroundSpeed) * gsKnots;
        fix.AirspeedKnots = row.Optional(Role::Airspeed) * iasKnots;
        // Has is not asked here: a row too short to reach a mapped field's column throws, where a
        // role's missing cell would become kNoValue.
        for (const Extra &extra : layout.Extras) fix.Extra.push_back(row.Number(extra.Index));
        flight.Fixes.push_back(std::move(fix));
    }
    if (flight.Fixes.empty()) throw Failure("the file has a header but no rows");
    flight.Unit = "line";
    return flight;
}

// Written by hand, not built from kRoles, so a new name, unit or --columns key has to be added
// here as well to show up in the help.
std::string DescribeCsvFields() {
    return "CSV (.csv, anything else): the first line names the columns, matched without case, units in\n"
           "  brackets or a suffix (\"alt (ft)\", \"alt_m\", \"speed (km/h)\"):\n"
           "  time: time, timestamp, utc, datetime: ISO 8601, epoch seconds, or hh:mm:ss on a date column or\n"
           "    --date YYYY-MM-DD (a day later each time the clock passes midnight on the same date).\n"
           "  Latitude, Longitude: lat, latitude / lon, lng, long, longitude (degrees).\n"
           "  Altitude: alt, altitude, ele, elevation, height (feet MSL; unit from the header or --alt-unit).\n"
           "  Heading: heading, hdg (degrees true); HPath: course, track, trk, cog; Pitch: pitch; Roll: roll, bank\n"
           "    (degrees unless the header says rad).\n"
           "  GroundSpeed: speed, gs, groundspeed; IndicatedAirspeed: ias, airspeed (knots unless the header\n"
           "    says m/s, km/h, mph or ft/s). A unit the header names that is none of these is an error.\n"
           "  --columns NAME=FIELD,...: column NAME fills FIELD (one of time, date, lat, lon, alt, heading,\n"
           "    track, pitch, roll, gs, ias, or a record field name as frd dump lists them, in its unit).\n";
}

}  // namespace tarnwick::frd
