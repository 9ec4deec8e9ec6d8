/*
 * Turns a position flight into a track of named channels, and cuts a long track into parts. The
 * fixes are put in order and run through EstimateFlight, then a fixed table pairs each channel
 * name with a function that reads its value from a fix and its state. The channels chosen from
 * that table and the source's extra fields form the columns, and each sample carries its values in
 * that same order. Without estimates, a channel marked as estimated stays only if the source
 * measured it. Gaps in time go to the caller's warnings, and a summary of what was estimated goes
 * into the result.
 */
#include "flight/flight_track.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "formats/fdr_format.h"
#include "track.h"
#include "common/units.h"

namespace tarnwick::frd {

using namespace tarnwick::units;

namespace {

// The engine speed runs in a straight line between these two over throttle 0 to 1: the idling
// throttle of 0.1 gives 900 rpm, the cruise throttle of 0.65 gives 2000 rpm.
constexpr double kIdleRpm = 700.0, kFullRpm = 2700.0;

// Takes the Fix member to look at as a pointer, so one loop serves every measured quantity. One
// finite value anywhere in the flight is enough; a flight without fixes gives false.
bool AnyMeasured(const PositionFlight &flight, double Fix::*value) {
    for (const Fix &fix : flight.Fixes)
        if (std::isfinite(fix.*value)) return true;
    return false;
}

// One channel of the track and how a fix's value for it is found.
struct ChannelSource {
    const char *Field;
    Interpolation Kind;
    // Gets both the fix and its state, as some values are copied from the source and others come
    // out of the estimate.
    double (*Value)(const Fix &fix, const FlightState &state);
    bool Estimated;  // left out with --no-estimate
};

double Latitude(const Fix &f, const FlightState &) { return f.Latitude; }
double Longitude(const Fix &f, const FlightState &) { return f.Longitude; }
double Altitude(const Fix &f, const FlightState &) { return f.AltitudeFeet; }
// The choice is made fix by fix, so one flight can mix pressure altitudes with plain ones.
double IndicatedHeight(const Fix &f, const FlightState &) {
    return std::isfinite(f.PressureAltitudeFeet) ? f.PressureAltitudeFeet : f.AltitudeFeet;
}
// No test for measured values is needed in the functions that read the state: EstimateFlight has
// already put the source's heading, pitch, roll, track and speeds there where it had them.
double Heading(const Fix &, const FlightState &s) { return s.Heading; }
double Pitch(const Fix &, const FlightState &s) { return s.Pitch; }
double Roll(const Fix &, const FlightState &s) { return s.Roll; }
double GroundTrack(const Fix &, const FlightState &s) { return s.Track; }
double FlightPath(const Fix &, const FlightState &s) { return s.FlightPath; }
double GroundSpeed(const Fix &, const FlightState &s) { return s.GroundSpeed; }
double VerticalSpeed(const Fix &, const FlightState &s) { return s.VerticalSpeed; }
double Airspeed(const Fix &, const FlightState &s) { return s.IndicatedAirspeed; }
double Alpha(const Fix &, const FlightState &s) { return s.Alpha; }
double Gear(const Fix &, const FlightState &s) { return s.Gear; }
double FlapRatio(const Fix &, const FlightState &s) { return s.FlapRatio; }
double FlapDetent(const Fix &, const FlightState &s) { return FlapDetentFromRatio(s.FlapRatio); }
double Throttle(const Fix &, const FlightState &s) { return s.Throttle; }
// Serves both Engine1.EngineSpeed and Engine1.PropSpeed, so the two are equal in every sample.
double EngineSpeed(const Fix &, const FlightState &s) {
    return (kIdleRpm + (kFullRpm - kIdleRpm) * s.Throttle) * kRadiansPerSecondPerRpm;
}

constexpr Interpolation L = Interpolation::Linear;
constexpr Interpolation D360 = Interpolation::Degrees360;

// The order here is the order of the columns. Angles that wrap need their own kind: halfway
// between headings 350 and 10 lies 0, where a linear blend would give 180. Flaps holds its value
// because it is a detent, not a quantity to blend.
const ChannelSource kChannels[] = {
    {"Latitude", L, Latitude, false},
    {"Longitude", Interpolation::Degrees180, Longitude, false},
    {"Altitude", L, Altitude, false},
    {"IndicatedHeight", L, IndicatedHeight, false},
    {"HPath", D360, GroundTrack, false},
    {"VPath", L, FlightPath, false},
    {"GroundSpeed", L, GroundSpeed, false},
    {"Vvi", L, VerticalSpeed, false},
    {"Heading", D360, Heading, true},
    {"Pitch", L, Pitch, true},
    {"Roll", L, Roll, true},
    {"HorizonPitch", L, Pitch, true},
    {"HorizonRoll", L, Roll, true},
    {"Airspeed", L, Airspeed, true},
    {"IndicatedAirspeed", L, Airspeed, true},
    {"Alpha", L, Alpha, true},
    {"LandingGear", L, Gear, true},
    {"FlapRatio", L, FlapRatio, true},
    {"Flaps", Interpolation::Hold, FlapDetent, true},
    {"Engine1.Throttle", L, Throttle, true},
    {"Engine1.EngineSpeed", L, EngineSpeed, true},
    {"Engine1.PropSpeed", L, EngineSpeed, true},
};

// Channels of values the source measured, kept with --no-estimate.
bool MeasuredField(const PositionFlight &flight, const std::string &field) {
    // One measured fix keeps the channel for the whole flight; without estimates, fixes that lack
    // the value then carry FlightState's default of 0.
    if (field == "Heading") return AnyMeasured(flight, &Fix::HeadingDegrees);
    if (field == "Pitch" || field == "HorizonPitch") return AnyMeasured(flight, &Fix::PitchDegrees);
    if (field == "Roll" || field == "HorizonRoll") return AnyMeasured(flight, &Fix::RollDegrees);
    if (field == "Airspeed" || field == "IndicatedAirspeed") return AnyMeasured(flight, &Fix::AirspeedKnots);
    return false;
}

bool FilledBySource(const PositionFlight &flight, const char *field) {
    // Compares the text of the names, so the spelling must match the channel's exactly.
    for (const ExtraField &extra : flight.ExtraFields)
        if (extra.Field == field) return true;
    return false;
}

std::string DescribeWhatWasEstimated(const PositionFlight &flight, const FlightEstimate &estimate) {
    std::string text;
    // Names a quantity only if no fix measured it and no extra field supplies it. Either test is
    // skipped by passing nullptr, as for gear, which Fix has no measured member for here.
    auto add = [&](const char *what, double Fix::*measured, const char *field) {
        if (measured != nullptr && AnyMeasured(flight, measured)) return;
        if (field != nullptr && FilledBySource(flight, field)) return;
        text += (text.empty() ? "" : ", ") + std::string(what);
    };
    add("heading", &Fix::HeadingDegrees, nullptr);
    add("pitch", &Fix::PitchDegrees, nullptr);
    add("bank", &Fix::RollDegrees, nullptr);
    add("airspeed", &Fix::AirspeedKnots, "IndicatedAirspeed");
    add("gear", nullptr, "LandingGear");
    add("flaps", nullptr, "FlapRatio");
    add("engine", nullptr, "Engine1.Throttle");
    char wind[96];
    // Follows the list even when that is empty. With no wind found the estimate used zero wind,
    // hence calm.
    if (estimate.Wind.Found)
        std::snprintf(wind, sizeof wind, " (mean wind %.0f kt from %03.0f)", estimate.Wind.Knots,
                      estimate.Wind.FromDegrees);
    else
        std::snprintf(wind, sizeof wind, " (no turns to find the wind from: taken as calm)");
    return text + wind;
}

// Gaps longer than 5 s: the first few each, the rest counted (a logger
// that records every 8 s makes a gap of every interval).
void ReportGaps(const std::vector<Sample> &samples, std::vector<std::string> &warnings) {
    const std::vector<TimeGap> gaps = FindTimeGaps(samples);
    constexpr std::size_t kListed = 3;
    double longest = 0.0;
    for (std::size_t i = 0; i < gaps.size(); ++i) {
        // Comes before the skip below so that the longest gap is taken over all gaps, not just
        // those listed. With 5 gaps, 3 get a line each and the last warning speaks of 2 more out
        // of 5.
        longest = std::max(longest, gaps[i].Seconds);
        if (i >= kListed) continue;
        char text[160];
        std::snprintf(text, sizeof text, "%.1f s without data between lines %d and %d (bridged linearly)",
                      gaps[i].Seconds, gaps[i].LineBefore, gaps[i].LineAfter);
        warnings.emplace_back(text);
    }
    if (gaps.size() > kListed) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "%zu more gaps longer than %.0f s (all %zu bridged linearly; the longest %.1f s)",
                      gaps.size() - kListed, kLongestQuietGapSeconds, gaps.size(), longest);
        warnings.emplace_back(text);
    }
}

}  // namespace

FlightTrack TrackFromPositionFlight(PositionFlight flight, bool estimate, std::vector<std::string> &warnings) {
    // Must come before the estimate, whose fit and wind windows walk forward through the times and
    // divide by their differences. The flight is taken by value, so the caller's fixes keep their
    // order.
    PutFixesInOrder(flight, warnings);
    FlightTrack result;
    result.Estimate = EstimateFlight(flight, estimate);
    Track &track = result.Flight;
    // Remembers which table rows became columns, in order, so that the loop over the fixes fills
    // exactly those. The pointers stay valid because the table is static.
    std::vector<const ChannelSource *> used;
    for (const ChannelSource &channel : kChannels)
        if (estimate || !channel.Estimated || MeasuredField(flight, channel.Field)) {
            track.AddChannel(channel.Field, channel.Kind);
            used.push_back(&channel);
        }
    for (const ExtraField &extra : flight.ExtraFields) track.AddChannel(extra.Field.c_str(), extra.Kind);
    track.Samples.reserve(flight.Fixes.size());
    for (std::size_t i = 0; i < flight.Fixes.size(); ++i) {
        const Fix &fix = flight.Fixes[i];
        // The source line goes along so that gap warnings can name it.
        Sample sample{fix.Time, {}, fix.Line};
        sample.Values.reserve(used.size() + fix.Extra.size());
        for (const ChannelSource *channel : used)
            sample.Values.push_back(channel->Value(fix, result.Estimate.States[i]));
        // A fix with fewer extra values than there are extra fields is padded with 0, which keeps
        // every sample as long as the list of columns.
        for (std::size_t e = 0; e < flight.ExtraFields.size(); ++e)
            sample.Values.push_back(e < fix.Extra.size() ? fix.Extra[e] : 0.0);
        track.Samples.push_back(std::move(sample));
    }
    // A value beyond any the record's field can mean (1e300 would be an
    // infinite float) is refused here, not left for frd check to find.
    CheckPhysicalValues(track, false, false);
    if (estimate) result.Estimated = DescribeWhatWasEstimated(flight, result.Estimate);
    ReportGaps(track.Samples, warnings);
    // The argument is 1 exactly when the Engine1 channels were added above.
    track.Neutral = NeutralRecord(estimate ? 1 : 0);
    return result;
}

std::vector<Track> SplitAtRecordLimit(const Track &track, std::size_t records) {
    // Fewer than two records span no time, and 0 would wrap around in the unsigned subtraction
    // below.
    if (CountResampledRows(track.Samples) <= records || records < 2) return {track};
    // At 25 rows a second, n records cover n - 1 intervals: 1001 records span 40 s.
    const double span = static_cast<double>(records - 1) / 25.0;
    const std::vector<Sample> &samples = track.Samples;
    std::vector<Track> parts;
    std::size_t first = 0;
    while (first + 1 < samples.size()) {
        std::size_t last = first;
        while (last + 1 < samples.size() && samples[last + 1].Time - samples[first].Time <= span) ++last;
        if (last == first) {  // a gap longer than a whole part: the lone sample before it is no flight
            ++first;
            continue;
        }
        Track part;
        // Values are matched to columns by position, so each part needs the same columns and kinds
        // as the whole.
        part.Columns = track.Columns, part.Kinds = track.Kinds, part.Neutral = track.Neutral;
        part.Samples.assign(samples.begin() + static_cast<std::ptrdiff_t>(first),
                            samples.begin() + static_cast<std::ptrdiff_t>(last) + 1);
        parts.push_back(std::move(part));
        // The next part starts with the sample that ended this one, so no interval is lost between
        // them. Samples every 10 s with a span of 20 s give 0 to 20, 20 to 40 and so on.
        first = last;
    }
    return parts;
}

// Names every field in kChannels, so a change to that table has to be carried over here.
std::string DescribePositionFields() {
    return "Record fields of every imported track:\n"
           "  Latitude, Longitude: degrees (WGS-84); Altitude: feet above mean sea level.\n"
           "  IndicatedHeight: the pressure altitude (feet, 1013.25 hPa) where the source has one, else Altitude.\n"
           "  HPath: the ground track, degrees true; VPath: the flight path angle, degrees;\n"
           "  GroundSpeed, Vvi: metres per second; all three from the smoothed positions unless measured.\n"
           "  Heading, Pitch, Roll (and HorizonPitch, HorizonRoll): degrees, measured or estimated.\n"
           "  Airspeed, IndicatedAirspeed: knots indicated, measured or estimated; Alpha: degrees.\n"
           "  LandingGear, FlapRatio, Flaps, Engine1.Throttle, .EngineSpeed, .PropSpeed (rad/s): estimated.\n";
}

}  // namespace tarnwick::frd
