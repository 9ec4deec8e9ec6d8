/*
 * Measures how far a received position lies from a spline through four flight records, and whether
 * a received angle lies between two records' values. Positions are first turned by Local into
 * metres east, north and up of the segment's first record. SegmentOf builds the four control
 * points, CatmullRom evaluates the curve and ToleranceOf sets the allowance from how sharply the
 * records bend. CheckPositionAt tests one known point of the curve, while CheckPositionOnCurve
 * searches the segment for a near enough one. The functions keep no state between calls.
 */
#include "curve_reader.h"

#include <algorithm>
#include <cmath>

#include "simulator_values.h"
#include "common/units.h"

namespace tarnwick::play {

using namespace tarnwick::units;
namespace {

// A sphere is enough for the short distances between neighbouring records; one degree of latitude
// comes to about 111195 m.
constexpr double kEarthRadiusMetres = 6371000.0;
// Coarse steps over the segment, which pick the stretch that the finer search then narrows.
constexpr int kSamples = 16;
// Golden-section steps: the bracket of 1/8 shrinks below a millionth.
constexpr int kRefinements = 26;

struct Vec {
    double x = 0, y = 0, z = 0;
};

Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y, k * a.z}; }
double Length(Vec a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

// East, north and up metres from an origin record.
Vec Local(const RecordedValues &origin, double latitude, double longitude, double elevationMetres) {
    // Scaled by the cosine of the origin's latitude, not the point's own, so that all points of a
    // segment share one flat frame. At 60 degrees a degree of longitude is half as long as at the
    // equator.
    const double east = (longitude - origin.longitude) * kRadiansPerDegree * kEarthRadiusMetres *
                        std::cos(origin.latitude * kRadiansPerDegree);
    const double north = (latitude - origin.latitude) * kRadiansPerDegree * kEarthRadiusMetres;
    return {east, north, elevationMetres - origin.altitudeFeet * kMetresPerFoot};
}

Vec Local(const RecordedValues &origin, const RecordedValues &record) {
    return Local(origin, record.latitude, record.longitude, record.altitudeFeet * kMetresPerFoot);
}

// Passes through p1 at u = 0 and p2 at u = 1; p0 and p3 only shape the tangents, which are (p2 -
// p0) / 2 and (p3 - p1) / 2.
Vec CatmullRom(Vec p0, Vec p1, Vec p2, Vec p3, double u) {
    const double u2 = u * u, u3 = u2 * u;
    return 0.5 * ((2.0 * p1) + u * (p2 - p0) + u2 * (2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3) +
                  u3 * (3.0 * p1 - p0 - 3.0 * p2 + p3));
}

// Brings an angle into -180 up to but not including 180: 190 becomes -170, and -190 becomes 170.
// fmod keeps the sign of its argument, hence the correction for negative results.
double Wrapped(double degrees) {
    double wrapped = std::fmod(degrees + 180.0, 360.0);
    if (wrapped < 0) wrapped += 360.0;
    return wrapped - 180.0;
}

// The four points of the curve between from and to, in metres from from.
struct CurveSegment {
    Vec p0, p1, p2, p3;
};

CurveSegment SegmentOf(const RecordedValues *previous, const RecordedValues &from, const RecordedValues &to,
                       const RecordedValues *afterNext) {
    // p1 is left at its zero default, because from is the origin of the local frame. The reflected
    // end points below rely on that.
    CurveSegment segment;
    segment.p2 = Local(from, to);
    // At the flight's ends the curve goes on straight.
    segment.p0 = previous != nullptr ? Local(from, *previous) : segment.p1 - segment.p2;
    segment.p3 = afterNext != nullptr ? Local(from, *afterNext) : 2.0 * segment.p2 - segment.p1;
    return segment;
}

double ToleranceOf(const CurveSegment &s) {
    // A missing neighbour was placed in a straight line, so its second difference is zero and the
    // other end alone sets the bend. A larger bend of 0.4 m allows 0.05 + 0.2 = 0.25 m.
    const double bend = std::max(Length(s.p0 - 2.0 * s.p1 + s.p2), Length(s.p1 - 2.0 * s.p2 + s.p3));
    return kCurveBaseToleranceMetres + 0.5 * bend;
}

}  // namespace

double BendMetres(const RecordedValues &before, const RecordedValues &at, const RecordedValues &after) {
    // With at as the origin the middle term of the second difference vanishes, so the sum of the
    // two neighbours is enough.
    return Length(Local(at, before) + Local(at, after));
}

PositionVerdict CheckPositionAt(const RecordedValues *previous, const RecordedValues &from, const RecordedValues &to,
                                const RecordedValues *afterNext, double u, double latitude, double longitude,
                                double elevationMetres) {
    const CurveSegment s = SegmentOf(previous, from, to, afterNext);
    PositionVerdict verdict;
    verdict.toleranceMetres = ToleranceOf(s);
    verdict.alongSegment = u;
    verdict.distanceMetres =
        Length(CatmullRom(s.p0, s.p1, s.p2, s.p3, u) - Local(from, latitude, longitude, elevationMetres));
    return verdict;
}

PositionVerdict CheckPositionOnCurve(const RecordedValues *previous, const RecordedValues &from,
                                     const RecordedValues &to, const RecordedValues *afterNext, double latitude,
                                     double longitude, double elevationMetres) {
    const CurveSegment s = SegmentOf(previous, from, to, afterNext);
    const Vec &p0 = s.p0, &p1 = s.p1, &p2 = s.p2, &p3 = s.p3;
    const Vec received = Local(from, latitude, longitude, elevationMetres);

    PositionVerdict verdict;
    const auto distanceAt = [&](double u) { return Length(CatmullRom(p0, p1, p2, p3, u) - received); };
    verdict.toleranceMetres = ToleranceOf(s);
    // Where the chord puts it first: close enough there, the nearest point is closer still.
    const Vec chord = p2 - p1;
    const double chordSquared = chord.x * chord.x + chord.y * chord.y + chord.z * chord.z;
    const Vec offset = received - p1;
    // Two records at the same place give a chord of zero length; the start of the segment is then
    // tried instead of dividing by zero.
    const double along =
        chordSquared > 0 ? (offset.x * chord.x + offset.y * chord.y + offset.z * chord.z) / chordSquared : 0;
    verdict.alongSegment = std::clamp(along, 0.0, 1.0);
    verdict.distanceMetres = distanceAt(verdict.alongSegment);
    // On this return alongSegment is the projection on the chord, not the true nearest point.
    if (verdict.Holds()) return verdict;
    // The search starts afresh from u = 0, which the loop leaves out.
    double best = 0;
    verdict.distanceMetres = distanceAt(0);
    for (int i = 1; i <= kSamples; ++i) {
        const double u = static_cast<double>(i) / kSamples;
        const double distance = distanceAt(u);
        if (distance < verdict.distanceMetres) {
            verdict.distanceMetres = distance;
            best = u;
        }
    }
    // Golden-section search around the best sample (the curve between two
    // records bends little: one nearest point in that stretch).
    constexpr double kRatio = 0.6180339887498949;
    // One sample step to either side, cut off at the segment's ends: a best sample of 0.5 gives
    // 0.4375 to 0.5625.
    double low = std::max(0.0, best - 1.0 / kSamples), high = std::min(1.0, best + 1.0 / kSamples);
    double a = high - (high - low) * kRatio, b = low + (high - low) * kRatio;
    double atA = distanceAt(a), atB = distanceAt(b);
    // Each step drops the part beyond the worse inner point. The golden ratio makes the surviving
    // inner point fall where the next step needs it, so only one new distance is computed.
    for (int step = 0; step < kRefinements; ++step) {
        if (atA < atB) {
            high = b;
            b = a;
            atB = atA;
            a = high - (high - low) * kRatio;
            atA = distanceAt(a);
        } else {
            low = a;
            a = b;
            atA = atB;
            b = low + (high - low) * kRatio;
            atB = distanceAt(b);
        }
    }
    const double refined = atA < atB ? a : b;
    // The sample stays if the search found nothing closer, as when the nearest point is an end of
    // the segment, which the inner points never quite reach.
    if (std::min(atA, atB) < verdict.distanceMetres) {
        verdict.distanceMetres = std::min(atA, atB);
        best = refined;
    }
    verdict.alongSegment = best;
    return verdict;
}

AngleVerdict CheckAngleBetween(double before, double from, double to, double after, double received) {
    const double step = Wrapped(to - from);
    // The change in step from one interval to the next: steady turning adds nothing to the
    // tolerance, a turn starting or stopping here does.
    const double bend = std::max(std::fabs(Wrapped(from - before) - step), std::fabs(step - Wrapped(after - to)));
    const double tolerance = kAngleBaseToleranceDegrees + 0.5 * bend;
    AngleVerdict verdict;
    verdict.low = from + std::min(0.0, step) - tolerance;
    verdict.high = from + std::max(0.0, step) + tolerance;
    // Measured from the first angle, so a crossing of north needs no special case. From 350 to 10
    // the step is 20 and high is above 370; a received 5 has offset 15 and holds.
    const double offset = Wrapped(received - from);
    verdict.holds = offset >= std::min(0.0, step) - tolerance && offset <= std::max(0.0, step) + tolerance;
    return verdict;
}

}  // namespace tarnwick::play
