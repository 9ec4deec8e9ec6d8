/*
 * Turns a readsb JSON trace into position flights, one for each leg. ReadReadsbTrace checks the
 * document's outer shape, then walks the trace once, starting a new flight where a point is
 * flagged and letting ReadEntry make a Fix of each point. Altitudes are settled in a second pass
 * over each finished flight, because filling a gap needs the other fixes of that leg. Until then
 * AltitudeFeet holds a height above the ellipsoid.
 */
#include "formats/readsb_reader.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "failure.h"
#include "geo/geoid.h"
#include "common/units.h"

namespace tarnwick::frd {

using namespace tarnwick::units;

namespace {

using nlohmann::json;

// Bit of a trace entry's flags that starts a new leg of the flight.
constexpr int kNewLegFlag = 2;

// Positions within a trace point's array, so the order is the format's and must not change.
// Columns that are not read still hold their place for those after them.
enum TraceColumn {
    kSeconds,
    kLatitude,
    kLongitude,
    kAltitude,
    kGroundSpeed,
    kTrack,
    kFlags,
    kVerticalRate,
    kDetails,
    kSource,
    kGeometricAltitude,
    kGeometricRate,
    kIndicatedAirspeed,
    kRoll
};

// For optional columns: a short array, a null, a string or a non-finite number all give the
// fallback rather than an error.
double NumberOr(const json &entry, std::size_t at, double fallback) {
    if (at >= entry.size() || !entry[at].is_number()) return fallback;
    const double value = entry[at].get<double>();
    return std::isfinite(value) ? value : fallback;
}

// Points are counted from 1 in messages, in step with Fix.Line.
[[noreturn]] void Bad(std::size_t index, const std::string &what) {
    throw Failure("trace point " + std::to_string(index + 1) + ": " + what);
}

json ParseTrace(std::string_view text) {
    try {
        return json::parse(text.begin(), text.end());
    } catch (const json::parse_error &error) {
        int line = 1;
        for (std::size_t i = 0; i < error.byte && i < text.size(); ++i) line += text[i] == '\n';
        throw Failure("line " + std::to_string(line) + ": not JSON (" + std::string(error.what()).substr(0, 160) + ")");
    } catch (const json::exception &error) {
        throw Failure(std::string("not JSON that can be read (") + std::string(error.what()).substr(0, 120) + ")");
    }
}

Fix ReadEntry(const json &entry, std::size_t index, double start) {
    // kGroundSpeed is the first optional column, so its value, 4, is also the least number of
    // entries a point needs.
    if (!entry.is_array() || entry.size() < kGroundSpeed)
        Bad(index, "not an array of seconds, latitude, longitude, altitude");
    // Types are tested first because get<double>() on another type throws a JSON exception, which
    // would lack the point's number.
    if (!entry[kSeconds].is_number() || !entry[kLatitude].is_number() || !entry[kLongitude].is_number())
        Bad(index, "seconds, latitude and longitude must be numbers");
    Fix fix;
    fix.Line = static_cast<int>(index + 1);
    fix.Time = start + entry[kSeconds].get<double>();
    fix.Latitude = entry[kLatitude].get<double>();
    fix.Longitude = entry[kLongitude].get<double>();
    const json &altitude = entry[kAltitude];
    // Three cases: "ground" marks the fix as on the ground, a number is the pressure altitude in
    // feet, and anything else, such as null, leaves both fields at their defaults. Other strings
    // are refused.
    if (altitude.is_string()) {
        if (altitude.get<std::string>() != "ground")
            Bad(index, "altitude \"" + altitude.get<std::string>() + "\" is neither feet nor \"ground\"");
        fix.OnGround = true;
    } else if (altitude.is_number()) {
        fix.PressureAltitudeFeet = altitude.get<double>();
    }
    fix.GroundSpeedKnots = NumberOr(entry, kGroundSpeed, kNoValue);
    fix.TrackDegrees = NumberOr(entry, kTrack, kNoValue);
    fix.AirspeedKnots = NumberOr(entry, kIndicatedAirspeed, kNoValue);
    fix.RollDegrees = NumberOr(entry, kRoll, kNoValue);
    const double geometric = NumberOr(entry, kGeometricAltitude, kNoValue);
    // Geometric altitude is above the ellipsoid; converted once the position is checked.
    fix.AltitudeFeet = geometric;
    // The details column can be absent or null, so the heading is read only from a real object.
    if (entry.size() > kDetails && entry[kDetails].is_object()) {
        const json &details = entry[kDetails];
        if (const auto heading = details.find("true_heading"); heading != details.end() && heading->is_number())
            fix.HeadingDegrees = heading->get<double>();
    }
    return fix;
}

// Only decides whether the geoid can be looked up; a fix outside these ranges stays in the flight
// without a geometric altitude. NaN fails both comparisons.
bool OnTheGlobe(const Fix &fix) { return std::fabs(fix.Latitude) <= 90.0 && std::fabs(fix.Longitude) <= 180.0; }

// Geometric heights to MSL; where there is none, the pressure altitude
// shifted by the difference between the two where both are given.
void SettleAltitudes(PositionFlight &flight, std::vector<std::string> &warnings) {
    // The geoid conversion works in metres, hence the division and multiplication by
    // kFeetPerMetre. It must finish for the whole flight before FillMissingAltitudes, or the shift
    // would be taken from heights above the ellipsoid.
    for (Fix &fix : flight.Fixes)
        fix.AltitudeFeet =
            std::isfinite(fix.AltitudeFeet) && OnTheGlobe(fix)
                ? geo::MeanSeaLevelFromEllipsoid(fix.AltitudeFeet / kFeetPerMetre, fix.Latitude, fix.Longitude) *
                      kFeetPerMetre
                : kNoValue;
    const std::string filled =
        DescribeFilledAltitudes(FillMissingAltitudes(flight.Fixes), "trace points", "geometric altitude");
    if (!filled.empty()) warnings.push_back(filled);
}

}  // namespace

std::vector<PositionFlight> ReadReadsbTrace(std::string_view text, std::vector<std::string> &warnings) {
    const json document = ParseTrace(text);
    if (!document.is_object()) throw Failure("not a readsb trace: the JSON is not an object");
    const auto timestamp = document.find("timestamp");
    const auto trace = document.find("trace");
    if (timestamp == document.end() || !timestamp->is_number() || !std::isfinite(timestamp->get<double>()))
        throw Failure("not a readsb trace: no \"timestamp\" (Unix seconds)");
    if (trace == document.end() || !trace->is_array()) throw Failure("not a readsb trace: no \"trace\" array");
    if (trace->empty()) throw Failure("the trace holds no position");
    // Point times are offsets from this, so one bad value would move the whole trace; that is why
    // it is required to be finite above.
    const double start = timestamp->get<double>();
    std::string aircraft;
    if (const auto r = document.find("r"); r != document.end() && r->is_string()) aircraft = r->get<std::string>();
    // Starting with one empty flight keeps back() valid from the first point on.
    std::vector<PositionFlight> flights(1);
    for (std::size_t i = 0; i < trace->size(); ++i) {
        const json &entry = (*trace)[i];
        const double flagValue = NumberOr(entry, kFlags, 0.0);
        // The range is checked before the cast, since converting an out-of-range double to int is
        // undefined. Flags of 3 contain bit 2 and start a leg; 1 does not.
        const int flags = flagValue >= 0.0 && flagValue < 256.0 ? static_cast<int>(flagValue) : 0;
        // A flag on the very first point adds nothing, so no flight is left empty. The flagged
        // point itself belongs to the new leg.
        if ((flags & kNewLegFlag) != 0 && !flights.back().Fixes.empty()) flights.emplace_back();
        // The index runs on across legs, so Fix.Line gives the place in the whole trace.
        flights.back().Fixes.push_back(ReadEntry(entry, i, start));
    }
    // Runs after the split, so a missing altitude is filled from its own leg only, and each leg
    // can add its own warning.
    for (PositionFlight &flight : flights) {
        flight.Aircraft = aircraft;
        flight.Unit = "trace points";
        SettleAltitudes(flight, warnings);
    }
    return flights;
}

// Help text for the user. It restates the rules of ReadEntry and SettleAltitudes by hand, so a
// change to a column or unit there has to be repeated here.
std::string DescribeReadsbFields() {
    return "readsb ADS-B trace (.json, .json.gz): one flight per leg (a point flagged as a new leg starts one).\n"
           "  time: timestamp (Unix seconds) plus the point's seconds; Latitude, Longitude: degrees.\n"
           "  Altitude: the geometric altitude (ft above the WGS-84 ellipsoid) less the EGM96 geoid height;\n"
           "    without it the barometric altitude shifted by the difference between the two where both\n"
           "    are given (interpolated in time, held beyond the first and last such point).\n"
           "  IndicatedHeight: the barometric altitude (ft, pressure altitude 1013.25 hPa); \"ground\": on the "
           "ground.\n"
           "  GroundSpeed: ground speed (kt); HPath: track (degrees); IndicatedAirspeed: IAS (kt); Roll: roll\n"
           "    (degrees); Heading: true_heading of the point's details; each where given.\n";
}

}  // namespace tarnwick::frd
