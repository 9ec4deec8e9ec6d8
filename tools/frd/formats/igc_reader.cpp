#include "formats/igc_reader.h"

#include <cmath>

#include "failure.h"
#include "formats/input_bytes.h"
#include "formats/iso_time.h"
#include "geo/geoid.h"
#include "common/units.h"

namespace tarnwick::frd {

using namespace tarnwick::units;

namespace {

constexpr std::size_t kLongestIgcLine = 1024;
// The letter B, 6 characters of time, 8 of latitude, 9 of longitude, 1 of validity and 5 for each
// of the two altitudes.
constexpr std::size_t kFixLength = 35;
// Nine digits stay below 2^31, so a value fits even where long has 32 bits.
constexpr long kWidestExtension = 9;

std::string At(int line) { return "line " + std::to_string(line); }

// Digits alone: times, dates and positions.
bool Digits(std::string_view text, std::size_t at, std::size_t count, long *value) {
    // The range is checked before any character is read. Nothing checks for overflow, so callers
    // must keep count to nine digits or fewer.
    if (at + count > text.size() || count == 0) return false;
    long number = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        number = number * 10 + (text[i] - '0');
    }
    *value = number;
    return true;
}

// Digits after an optional '-': altitudes and extensions.
bool Number(std::string_view text, std::size_t at, std::size_t count, long *value) {
    if (at + count > text.size() || count == 0) return false;
    // The sign takes up one of the count characters: "-0123" in a five-character field is -123.
    bool negative = text[at] == '-';
    long number = 0;
    for (std::size_t i = at + (negative ? 1 : 0); i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        number = number * 10 + (text[i] - '0');
    }
    // A field of one character holding just '-' passes the loop without a digit, so it is refused
    // here.
    if (negative && count == 1) return false;
    *value = negative ? -number : number;
    return true;
}

struct Extension {
    std::size_t First, Last;  // 1-based byte positions in the B record
    std::string Code;
};

// EndFlight resets the current flight, the day offset and the last clock. The date, the extensions
// and the altitude reference carry over to the next flight until a new record replaces them.
struct IgcState {
    std::vector<PositionFlight> Flights;
    PositionFlight Current;
    std::vector<Extension> Extensions;
    bool HaveDate = false;
    long long Days = 0;       // the date of the current flight
    long long DayOffset = 0;  // days passed at midnight
    // Negative means the current flight has no fix yet, so there is no earlier time to compare
    // with.
    double LastClock = -1.0;
    int DateLine = 0;
    int Invalid = 0;
    bool GnssAboveGeoid = false;  // HFALGALTGPS:GEO: the GNSS heights are above mean sea level already
};

// Does nothing without fixes, so no empty flight is stored and a repeated call is harmless.
// Nothing needs a reset then either, as the clock and day offset change only when a fix is added.
void EndFlight(IgcState &state) {
    if (state.Current.Fixes.empty()) return;
    state.Current.Unit = "line";
    state.Flights.push_back(std::move(state.Current));
    state.Current = PositionFlight{};
    state.DayOffset = 0;
    state.LastClock = -1.0;
}

// HFDTEDDMMYY or HFDTEDATE:DDMMYY,NN
void ReadDate(IgcState &state, std::string_view line, int number) {
    // Skips "HFDTE". The substr below throws if the line is shorter than that, so the caller
    // checks for five characters first.
    std::size_t at = 5;
    if (line.substr(at, 5) == "DATE:") at += 5;
    long day = 0, month = 0, year = 0;
    if (!Digits(line, at, 2, &day) || !Digits(line, at + 2, 2, &month) || !Digits(line, at + 4, 2, &year))
        throw Failure(At(number) + ": the date is not DDMMYY: " + Quoted(line));
    long long days = 0;
    // Two-digit years turn at 80: 79 is read as 2079 and 80 as 1980.
    const int fullYear = static_cast<int>(year) + (year < 80 ? 2000 : 1900);
    if (!DaysOfDate(fullYear, static_cast<int>(month), static_cast<int>(day), &days))
        throw Failure(At(number) + ": " + std::string(line.substr(at, 6)) + " is not a date");
    // A new date after fixes begins the next flight.
    if (!state.Current.Fixes.empty()) EndFlight(state);
    state.HaveDate = true;
    state.Days = days;
    state.DateLine = number;
}

// HFALGALTGPS:GEO (heights above the geoid) or :ELL (above the ellipsoid,
// as IGC files hold them without the header).
void ReadGnssAltitudeReference(IgcState &state, std::string_view line) {
    // A header without a colon leaves the earlier setting as it was.
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return;
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    // Any other value, ELL or blank included, means heights above the ellipsoid. The last such
    // header holds for all flights, since conversion waits until the end.
    state.GnssAboveGeoid = value == "GEO" || value == "geo" || value == "MSL" || value == "msl";
}

void ReadExtensions(IgcState &state, std::string_view line, int number) {
    long count = 0;
    // Each group is 7 characters: first byte, last byte, code. "I023638FXA3940SIU" has a count of
    // 2 and needs 3 + 14 = 17 characters; its first group is FXA in bytes 36 to 38.
    if (!Digits(line, 1, 2, &count) || line.size() < 3 + static_cast<std::size_t>(count) * 7)
        throw Failure(At(number) + ": the I record is not a count and that many SSFFCCC groups");
    state.Extensions.clear();
    for (long i = 0; i < count; ++i) {
        const std::size_t at = 3 + static_cast<std::size_t>(i) * 7;
        long first = 0, last = 0;
        if (!Digits(line, at, 2, &first) || !Digits(line, at + 2, 2, &last) || first < 36 || last < first)
            throw Failure(At(number) + ": extension " + std::to_string(i + 1) + " has no byte range after byte 35");
        // Bytes 36 to 44 are nine wide and kept; 36 to 45 are ten and passed over, while the
        // remaining groups are still read.
        if (last - first >= kWidestExtension) continue;  // no number of ours is that wide
        state.Extensions.push_back(
            {static_cast<std::size_t>(first), static_cast<std::size_t>(last), std::string(line.substr(at + 4, 3))});
    }
}

// An extension's value scaled to its 3-digit unit (loggers write some with
// two more digits, hundredths).
bool ExtensionValue(std::string_view line, const Extension &e, double *value) {
    long raw = 0;
    // Both ends count, so bytes 36 to 38 are 3 wide. A five-digit 12345 is divided by 100 to give
    // 123.45; fields of three digits or fewer are not divided, and the test on width keeps the
    // unsigned subtraction from wrapping.
    const std::size_t width = e.Last - e.First + 1;
    if (!Number(line, e.First - 1, width, &raw)) return false;
    *value = static_cast<double>(raw) / std::pow(10.0, width > 3 ? static_cast<double>(width - 3) : 0.0);
    return true;
}

void ApplyExtensions(const IgcState &state, std::string_view line, Fix &fix) {
    for (const Extension &e : state.Extensions) {
        // A fix line too short for an extension, or with an unreadable one, just goes without that
        // value; the fix itself is kept.
        if (e.Last > line.size()) continue;
        double value = 0.0;
        if (!ExtensionValue(line, e, &value)) continue;
        // Codes not named here are ignored. An angle of 360 becomes 0, and one outside 0 to 360
        // leaves the field unset.
        if (e.Code == "TAS")
            fix.TrueAirspeedKnots = value * kKnotsPerKmh;
        else if (e.Code == "GSP")
            fix.GroundSpeedKnots = value * kKnotsPerKmh;
        else if (e.Code == "TRT" && value >= 0.0 && value <= 360.0)
            fix.TrackDegrees = std::fmod(value, 360.0);
        else if (e.Code == "HDT" && value >= 0.0 && value <= 360.0)
            fix.HeadingDegrees = std::fmod(value, 360.0);
    }
}

// 47 degrees and 30.500 minutes arrive as 47 and 30500, giving 47 + 30500 / 60000 = 47.50833,
// negated for S or W.
double Angle(long degrees, long thousandthsOfMinutes, char hemisphere, char negative) {
    const double value = static_cast<double>(degrees) + static_cast<double>(thousandthsOfMinutes) / 60000.0;
    return hemisphere == negative ? -value : value;
}

void ReadFix(IgcState &state, std::string_view line, int number) {
    // This check must come first: the single characters below are read by fixed index, without a
    // bounds check of their own.
    if (line.size() < kFixLength)
        throw Failure(At(number) + ": a B record of " + std::to_string(line.size()) +
                      " characters is cut off (a fix has at least 35)");
    long h = 0, m = 0, s = 0, latD = 0, latM = 0, lonD = 0, lonM = 0, pressure = 0, gnss = 0;
    const bool digits = Digits(line, 1, 2, &h) && Digits(line, 3, 2, &m) && Digits(line, 5, 2, &s) &&
                        Digits(line, 7, 2, &latD) && Digits(line, 9, 5, &latM) && Digits(line, 15, 3, &lonD) &&
                        Digits(line, 18, 5, &lonM) && Number(line, 25, 5, &pressure) && Number(line, 30, 5, &gnss);
    const char ns = line[14], ew = line[23], validity = line[24];
    if (!digits || (ns != 'N' && ns != 'S') || (ew != 'E' && ew != 'W') || (validity != 'A' && validity != 'V'))
        throw Failure(At(number) + ": not a B record (HHMMSS DDMMmmmN DDDMMmmmE A PPPPP GGGGG): " + Quoted(line));
    if (h > 23 || m > 59 || s > 59)
        throw Failure(At(number) + ": " + std::string(line.substr(1, 6)) + " is not a time of day");
    // Minutes are in thousandths, so 60000 is a full degree, which belongs in the degrees field.
    if (latM >= 60000 || lonM >= 60000) throw Failure(At(number) + ": minutes of 60 or more in the position");
    // Checked after the format, so a malformed V record still throws. Returning before the clock
    // is stored keeps an invalid fix from moving the day.
    if (validity == 'V') {
        ++state.Invalid;
        return;
    }
    // Only a step back of more than 12 hours counts as midnight: from 23:59:58 (86398) to 00:00:01
    // (1) adds a day, while from 12:00:05 to 12:00:03 stays on the same one.
    const double clock = h * 3600.0 + m * 60.0 + s;
    // Past midnight the clock starts again.
    if (state.LastClock >= 0.0 && clock < state.LastClock - 12 * 3600.0) ++state.DayOffset;
    state.LastClock = clock;
    Fix fix;
    fix.Line = number;
    fix.Time = static_cast<double>(state.Days + state.DayOffset) * 86400.0 + clock;
    fix.Latitude = Angle(latD, latM, ns, 'S');
    fix.Longitude = Angle(lonD, lonM, ew, 'W');
    fix.PressureAltitudeFeet = static_cast<double>(pressure) * kFeetPerMetre;
    fix.AltitudeFeet = static_cast<double>(gnss);  // metres above the ellipsoid until converted
    ApplyExtensions(state, line, fix);
    state.Current.Fixes.push_back(fix);
}

// GNSS heights to feet above mean sea level: above the ellipsoid less the
// EGM96 geoid, or as they are where the header says they are above the
// geoid. A GNSS altitude of 00000 is no altitude (no 3-D fix), and a
// pressure altitude of 00000 throughout is none either.
void ConvertAltitudes(PositionFlight &flight, bool aboveGeoid, std::vector<std::string> &warnings) {
    // One pass over the whole flight comes first, because a single pressure altitude of 0 may be
    // real and only zeros throughout mean there is none.
    bool anyPressure = false, anyGnss = false;
    for (const Fix &fix : flight.Fixes) {
        anyPressure = anyPressure || fix.PressureAltitudeFeet != 0.0;
        anyGnss = anyGnss || fix.AltitudeFeet != 0.0;
    }
    if (!anyPressure && !anyGnss)
        throw Failure("no fix carries an altitude: the GNSS and the pressure altitude are 00000 throughout");
    for (Fix &fix : flight.Fixes) {
        if (!anyPressure) fix.PressureAltitudeFeet = kNoValue;
        // A GNSS zero is judged fix by fix, unlike the pressure one, and must be caught before
        // conversion, which could turn it into a plausible height.
        if (fix.AltitudeFeet == 0.0)
            fix.AltitudeFeet = kNoValue;
        else if (aboveGeoid)
            fix.AltitudeFeet *= kFeetPerMetre;
        else
            fix.AltitudeFeet =
                geo::MeanSeaLevelFromEllipsoid(fix.AltitudeFeet, fix.Latitude, fix.Longitude) * kFeetPerMetre;
    }
    // Runs after the loop, so that both altitudes are in feet and the gaps are already marked.
    const FilledAltitudes filled = FillMissingAltitudes(flight.Fixes);
    if (!anyGnss)
        warnings.push_back("the fixes carry no GNSS altitude: the pressure altitude is taken as the altitude");
    else if (filled.FromPressure + filled.Between > 0)
        warnings.push_back(DescribeFilledAltitudes(filled, "fixes", "GNSS altitude (00000: no 3-D fix)"));
    if (!anyPressure) warnings.push_back("the fixes carry no pressure altitude (00000 throughout)");
}

}  // namespace

std::vector<PositionFlight> ReadIgc(std::string_view text, std::vector<std::string> &warnings) {
    TextLines lines(text, kLongestIgcLine, "an IGC file");
    IgcState state;
    std::string_view line;
    bool sawRecord = false;
    while (lines.Next(line)) {
        const int number = lines.LineNumber();
        if (line.empty()) continue;
        // Only a last line without a newline is forgiven; a short B record anywhere else makes
        // ReadFix throw. A last fix that has its 35 characters is read even without the newline.
        if (!lines.EndedByNewline() && line[0] == 'B' && line.size() < kFixLength) {
            warnings.push_back(At(number) + ": the last fix is cut off and left out");
            break;
        }
        switch (line[0]) {
        case 'A':
            // An A record before any fix, as at the top of a file, closes nothing.
            if (!state.Current.Fixes.empty()) EndFlight(state);
            break;
        case 'H':
            // Only characters 3 to 5 are compared, so the letter after H may be any.
            if (line.size() >= 5 && line.substr(2, 3) == "DTE") ReadDate(state, line, number);
            if (line.size() >= 5 && line.substr(2, 3) == "ALG") ReadGnssAltitudeReference(state, line);
            break;
        case 'I': ReadExtensions(state, line, number); break;
        case 'B':
            if (!state.HaveDate)
                throw Failure(At(number) + ": a fix before any date: the file has no HFDTE date line before its fixes");
            ReadFix(state, line, number);
            break;
        default: break;
        }
        sawRecord = true;
    }
    // No record closes the last flight, so it is stored here.
    EndFlight(state);
    if (!sawRecord) throw Failure("the file is empty");
    if (state.Invalid > 0)
        warnings.push_back(std::to_string(state.Invalid) + " fixes marked invalid (V) were left out");
    if (state.Flights.empty()) {
        if (!state.HaveDate) throw Failure("no date and no fix: not an IGC flight (no HFDTE line, no B record)");
        throw Failure("the file holds no valid fix (no B record with A validity)");
    }
    // A flight without any altitude throws here and ends the whole read, even if other flights
    // have theirs.
    for (PositionFlight &flight : state.Flights) ConvertAltitudes(flight, state.GnssAboveGeoid, warnings);
    return state.Flights;
}

// Written by hand, not built from the code above, so a change to the fields or rules read there
// must be repeated here.
std::string DescribeIgcFields() {
    return "IGC (.igc):\n"
           "  time: the B record's HHMMSS (UTC) on the HFDTE date (HFDTEDATE:DDMMYY or HFDTEDDMMYY), a day\n"
           "    later each time the clock passes midnight; a new A record or date after fixes: a new flight.\n"
           "  Latitude, Longitude: DDMMmmm N/S, DDDMMmmm E/W (degrees and thousandths of minutes).\n"
           "  Altitude: the GNSS altitude (m above the WGS-84 ellipsoid) less the EGM96 geoid height, in feet\n"
           "    (as it is with HFALGALTGPS:GEO, heights above the geoid); a fix with GNSS altitude 00000 (no\n"
           "    3-D fix) takes its pressure altitude shifted by the difference between the two where both are\n"
           "    given; without GNSS altitude, the pressure altitude.\n"
           "  IndicatedHeight: the pressure altitude (m, ISA 1013.25 hPa) in feet.\n"
           "  Extensions (I record): TAS true airspeed and GSP ground speed (km/h; five-digit fields in\n"
           "    hundredths), TRT true track and HDT true heading (degrees). Fixes marked V are left out.\n";
}

}  // namespace tarnwick::frd
