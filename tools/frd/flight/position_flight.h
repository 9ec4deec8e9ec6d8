#pragma once
// A flight as position logs hold it: timed fixes of position and altitude,
// with whatever else the source measured, before anything is estimated.
#include <limits>
#include <string>
#include <vector>

#include "resampler.h"

namespace tarnwick::frd {

constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

struct Fix {
    double Time = 0.0;                       // seconds since 1970-01-01 UTC (or since the source's own start)
    double Latitude = 0.0, Longitude = 0.0;  // degrees, WGS-84
    double AltitudeFeet = 0.0;               // above mean sea level
    int Line = 0;                            // where the fix came from, for messages
    // What the source measured; kNoValue where it has nothing.
    double PressureAltitudeFeet = kNoValue;  // ISA 1013.25 hPa
    double GroundSpeedKnots = kNoValue;
    double TrackDegrees = kNoValue;    // true
    double HeadingDegrees = kNoValue;  // true
    double PitchDegrees = kNoValue;
    double RollDegrees = kNoValue;    // right wing down positive
    double AirspeedKnots = kNoValue;  // indicated
    double TrueAirspeedKnots = kNoValue;
    bool OnGround = false;      // the source says so
    std::vector<double> Extra;  // one per PositionFlight::ExtraFields
};

// A value the source carries for a record field directly (an .fdr file's
// DREF columns), written over whatever is estimated for that field.
struct ExtraField {
    std::string Field;  // record column
    Interpolation Kind;
};

struct PositionFlight {
    std::vector<Fix> Fixes;
    std::vector<ExtraField> ExtraFields;
    std::string Aircraft;  // what the source calls the aircraft, if anything
    std::string Unit;      // what a "line" of Fix::Line is ("line", "point")
};

// Fixes of a flight the way the record wants them: in time order (shuffled
// fixes sorted with a warning), no time twice (a rare repeat keeps the later
// fix, with a warning; many refuse the track), positions on the globe, at
// least two fixes. Throws Failure naming the first fix that breaks a rule.
void PutFixesInOrder(PositionFlight &flight, std::vector<std::string> &warnings);

// Fills the altitudes a source left out (AltitudeFeet kNoValue): the
// pressure altitude shifted by the difference between the two where a fix
// has both (interpolated in time, held beyond the first and last such fix:
// pressure altitude is off the true one by the weather, hundreds of feet);
// without a pressure altitude, between the fixes around that have an
// altitude (held beyond them); 0 when no fix has any.
struct FilledAltitudes {
    int FromPressure = 0;  // fixes given their pressure altitude
    bool Shifted = false;  // by an offset found where both are given
    int Between = 0;       // fixes given an altitude between their neighbours'
};
FilledAltitudes FillMissingAltitudes(std::vector<Fix> &fixes);
// What FillMissingAltitudes did, in words for a warning ("" when nothing):
// `units` names the fixes ("trace points"), `what` the altitude missing.
std::string DescribeFilledAltitudes(const FilledAltitudes &filled, const std::string &units, const std::string &what);

// "line 12" / "point 12"
std::string WhereFix(const PositionFlight &flight, const Fix &fix);

}  // namespace tarnwick::frd
