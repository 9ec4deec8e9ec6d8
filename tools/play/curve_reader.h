#pragma once
// The tool's own reading of where smooth playback must put the aircraft,
// independent of the plug-in's code: between two records the position lies
// on a C1 curve through the records around (the tool uses a uniform
// Catmull-Rom spline), and each angle lies between the two records' values,
// the short way round.
//
// Tolerance. Two C1 interpolants of the same records differ only by their
// tangents; with tangents from neighbouring records the difference in a
// segment is at most 4/27 of the records' second difference |P0 - 2 P1 + P2|
// (the peak of the Hermite tangent basis), and clamping the altitude near the
// ground moves a point no further than its overshoot, which is bounded the
// same way. So a position passes within 5 cm (float rounding of the local
// frame far from its origin) plus half the larger second difference of the
// records around: centimetres in steady flight, against metres between two
// records.
#include "flight_file.h"

namespace tarnwick::play {

struct PositionVerdict {
    // From the received position to the curve between the two records: to
    // the nearest point, or, when that one is close enough, to a point that is.
    double distanceMetres = 0;
    double toleranceMetres = 0;
    double alongSegment = 0;  // 0 at the first record, 1 at the second, where the curve comes nearest
    bool Holds() const { return distanceMetres <= toleranceMetres; }
};

struct AngleVerdict {
    double low = 0, high = 0;  // the range allowed, degrees (low may lie below -180 or high above 360)
    bool holds = false;
};

constexpr double kCurveBaseToleranceMetres = 0.05;
constexpr double kAngleBaseToleranceDegrees = 0.01;

// previous and afterNext may be null at the flight's ends.
PositionVerdict CheckPositionOnCurve(const RecordedValues *previous, const RecordedValues &from,
                                     const RecordedValues &to, const RecordedValues *afterNext, double latitude,
                                     double longitude, double elevationMetres);

// From a received position to the curve's point at u (0 to 1) between from
// and to, with the same tolerance: where the aircraft is at a known time.
PositionVerdict CheckPositionAt(const RecordedValues *previous, const RecordedValues &from, const RecordedValues &to,
                                const RecordedValues *afterNext, double u, double latitude, double longitude,
                                double elevationMetres);
// How far the records around index bend: |P(i-1) - 2 P(i) + P(i+1)| in
// metres, for the records of the flight inside it.
double BendMetres(const RecordedValues &before, const RecordedValues &at, const RecordedValues &after);

// An angle (degrees) between two records' values the short way round.
AngleVerdict CheckAngleBetween(double before, double from, double to, double after, double received);

}  // namespace tarnwick::play
