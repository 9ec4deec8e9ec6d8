#include "flight/flight_estimate.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "geo/geodesy.h"
#include "common/units.h"

namespace tarnwick::frd {

using namespace tarnwick::units;

namespace {

constexpr double kGravity = 9.80665;
// Slower than this over the ground the aircraft is taken to be on the ground.
constexpr double kGroundSpeedOnGroundKnots = 30.0;
// Moving slower than this the heading is held.
constexpr double kStandingKnots = 3.0;
// Smoothing of the track: the spread (s) of the weights of a local quadratic fit.
constexpr double kSmoothingSeconds = 2.5;
// Wind: windows of the track (s, every step s) that turn enough to show it.
constexpr double kWindWindowSeconds = 240.0;
constexpr double kWindStepSeconds = 60.0;
constexpr double kMostWindMetresPerSecond = 40.0;
// A window shows the wind when its directions spread at least this much
// (the smaller eigenvalue of their scatter: 0.5 for a whole circle).
constexpr double kLeastDirectionSpread = 0.2;
// Winds of windows this far apart in time (s) blend.
constexpr double kWindBlendSeconds = 600.0;
// Angle of attack (degrees) at airspeed V, cruise airspeed Vc, load factor n:
// kAlphaAtZeroLift + kAlphaAtCruise x n x (Vc / V)^2, as for a wing holding its weight.
constexpr double kAlphaAtZeroLift = -0.5;
constexpr double kAlphaAtCruise = 0.55;
constexpr double kMostAlpha = 14.0;
// Gear down and locked below this height above the first and the last fix.
constexpr double kGearHeightFeet = 1000.0;
// Flaps: up above this share of the cruise airspeed, fully out below the next.
constexpr double kFlapsUpShareOfCruise = 0.6;
constexpr double kFlapsFullShareOfCruise = 0.42;
// Power that follows the climb: cruise power, and the climb rate (m/s of
// energy height) that takes full power.
constexpr double kCruiseThrottle = 0.65;
constexpr double kClimbForFullPower = 4.0;
constexpr double kIdleThrottle = 0.1;

double Compass(double radians) {
    double degrees = Degrees(radians);
    if (degrees < 0.0) degrees += 360.0;
    return degrees >= 360.0 ? 0.0 : degrees;
}
bool Has(double value) { return std::isfinite(value); }

struct Motion {
    double Vx, Vy, Vz;  // m/s east, north, up
    double Ax, Ay, Az;  // m/s^2
};

// Solves the n x n system m x = r (n <= kMostUnknowns) in place by
// elimination with pivoting; false when it is singular.
constexpr int kMostUnknowns = 5;
bool Solve(int n, double m[][kMostUnknowns], double r[], double x[]) {
    for (int c = 0; c < n; ++c) {
        int pivot = c;
        for (int k = c + 1; k < n; ++k)
            if (std::fabs(m[k][c]) > std::fabs(m[pivot][c])) pivot = k;
        if (std::fabs(m[pivot][c]) < 1e-12) return false;
        for (int j = 0; j < n; ++j) std::swap(m[pivot][j], m[c][j]);
        std::swap(r[pivot], r[c]);
        for (int k = c + 1; k < n; ++k) {
            const double f = m[k][c] / m[c][c];
            for (int j = c; j < n; ++j) m[k][j] -= f * m[c][j];
            r[k] -= f * r[c];
        }
    }
    for (int c = n - 1; c >= 0; --c) {
        double sum = r[c];
        for (int j = c + 1; j < n; ++j) sum -= m[c][j] * x[j];
        x[c] = sum / m[c][c];
    }
    return true;
}

// The weighted sums of one fix's local quadratic fit: s[k] = sum w d^k and,
// per axis, q[c][k] = sum w (p_j - p_i) d^k, over the fixes j round fix i,
// d = t_j - t_i, with biweight weights w = (1 - d^2/R^2)^2 (as smooth as a
// Gaussian of `sigma`, zero beyond R = sqrt(7) sigma).
struct FitSums {
    double S[5];
    double Q[3][3];
};

// Powers of the time and the positions summed from the first fix of a
// stretch on, so that the sums over any run of fixes in it are differences:
// the fit then costs the same per fix at any rate of fixes.
constexpr int kTimePowers = 9;      // d^0 .. d^8: w d^4 is of degree 8
constexpr int kPositionPowers = 7;  // p d^0 .. p d^6: w p d^2 is of degree 6

struct RunningSums {
    std::vector<std::array<double, kTimePowers>> Time;                         // sum of e^l
    std::vector<std::array<std::array<double, kPositionPowers>, 3>> Position;  // sum of p e^l per axis
};

// The stretch from fix `first` to `last` (inclusive), times from `middle`,
// positions from `origin`.
void SumStretch(const std::vector<double> &t, const std::vector<double> *p[3], std::size_t first, std::size_t last,
                double middle, const double origin[3], RunningSums &sums) {
    const std::size_t count = last - first + 1;
    sums.Time.assign(count + 1, {});
    sums.Position.assign(count + 1, {});
    for (std::size_t j = first; j <= last; ++j) {
        const std::size_t at = j - first + 1;
        const double e = t[j] - middle;
        double power = 1.0;
        for (int l = 0; l < kTimePowers; ++l, power *= e) {
            sums.Time[at][l] = sums.Time[at - 1][l] + power;
            if (l >= kPositionPowers) continue;
            for (int c = 0; c < 3; ++c)
                sums.Position[at][c][l] = sums.Position[at - 1][c][l] + ((*p[c])[j] - origin[c]) * power;
        }
    }
}

// The fit sums of the fix at `delta` from the middle, over the fixes lo..hi
// of the stretch (indices into it), its position `own` from the origin.
FitSums SumsAt(const RunningSums &sums, std::size_t lo, std::size_t hi, double delta, const double own[3],
               double reach) {
    static const double kBinomial[kTimePowers][kTimePowers] = {{1},
                                                               {1, 1},
                                                               {1, 2, 1},
                                                               {1, 3, 3, 1},
                                                               {1, 4, 6, 4, 1},
                                                               {1, 5, 10, 10, 5, 1},
                                                               {1, 6, 15, 20, 15, 6, 1},
                                                               {1, 7, 21, 35, 35, 21, 7, 1},
                                                               {1, 8, 28, 56, 70, 56, 28, 8, 1}};
    double e[kTimePowers], f[3][kPositionPowers], minus[kTimePowers];
    for (int l = 0; l < kTimePowers; ++l) e[l] = sums.Time[hi + 1][l] - sums.Time[lo][l];
    for (int c = 0; c < 3; ++c)
        for (int l = 0; l < kPositionPowers; ++l) f[c][l] = sums.Position[hi + 1][c][l] - sums.Position[lo][c][l];
    minus[0] = 1.0;
    for (int l = 1; l < kTimePowers; ++l) minus[l] = minus[l - 1] * -delta;
    // m[k] = sum d^k and n[c][k] = sum p d^k, d = e - delta, by the binomial theorem.
    double m[kTimePowers], n[3][kPositionPowers];
    for (int k = 0; k < kTimePowers; ++k) {
        m[k] = 0.0;
        for (int l = 0; l <= k; ++l) m[k] += kBinomial[k][l] * e[l] * minus[k - l];
    }
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < kPositionPowers; ++k) {
            n[c][k] = 0.0;
            for (int l = 0; l <= k; ++l) n[c][k] += kBinomial[k][l] * f[c][l] * minus[k - l];
        }
    // w d^k = d^k - 2 d^(k+2) / R^2 + d^(k+4) / R^4.
    const double a = 2.0 / (reach * reach), b = 1.0 / (reach * reach * reach * reach);
    FitSums fit{};
    for (int k = 0; k < 5; ++k) fit.S[k] = m[k] - a * m[k + 2] + b * m[k + 4];
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 3; ++k) fit.Q[c][k] = n[c][k] - a * n[c][k + 2] + b * n[c][k + 4] - own[c] * fit.S[k];
    return fit;
}

// The quadratic through the fit sums: velocity and acceleration; where too
// few fixes lie round this one for a curve, the straight line to a neighbour.
Motion SolveFit(const FitSums &fit, const std::vector<double> &t, const std::vector<double> *p[3], std::size_t i) {
    const std::size_t n = t.size();
    double result[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    for (int c = 0; c < 3; ++c) {
        double m[3][kMostUnknowns] = {
            {fit.S[0], fit.S[1], fit.S[2]}, {fit.S[1], fit.S[2], fit.S[3]}, {fit.S[2], fit.S[3], fit.S[4]}};
        double r[3] = {fit.Q[c][0], fit.Q[c][1], fit.Q[c][2]};
        if (Solve(3, m, r, result[c])) continue;
        const std::size_t a = i > 0 ? i - 1 : i, b = i + 1 < n ? i + 1 : i;
        result[c][0] = 0.0;
        result[c][1] = b > a ? ((*p[c])[b] - (*p[c])[a]) / (t[b] - t[a]) : 0.0;
        result[c][2] = 0.0;
    }
    return {result[0][1], result[1][1], result[2][1], 2 * result[0][2], 2 * result[1][2], 2 * result[2][2]};
}

// Velocity and acceleration at each fix from a weighted local quadratic
// fit of the positions round it: smooth, and without lag. The fixes go in
// stretches of a quarter of the fit's reach, each summed once.
std::vector<Motion> FitMotion(const std::vector<double> &t, const std::vector<double> *p[3], double sigma) {
    const std::size_t n = t.size();
    std::vector<Motion> motion(n);
    const double reach = std::sqrt(7.0) * sigma;
    RunningSums sums;
    std::size_t lo = 0, hi = 0;
    for (std::size_t first = 0; first < n;) {
        std::size_t last = first;
        while (last + 1 < n && t[last + 1] - t[first] <= reach / 4.0) ++last;
        // The fixes any fix of the stretch reaches.
        while (t[first] - t[lo] >= reach) ++lo;
        while (hi + 1 < n && t[hi + 1] - t[last] < reach) ++hi;
        const std::size_t middleFix = (first + last) / 2;
        const double middle = t[middleFix];
        const double origin[3] = {(*p[0])[middleFix], (*p[1])[middleFix], (*p[2])[middleFix]};
        SumStretch(t, p, lo, hi, middle, origin, sums);
        std::size_t from = lo, to = lo;
        for (std::size_t i = first; i <= last; ++i) {
            while (t[i] - t[from] >= reach) ++from;
            while (to + 1 <= hi && t[to + 1] - t[i] < reach) ++to;
            if (to < i) to = i;
            const double own[3] = {(*p[0])[i] - origin[0], (*p[1])[i] - origin[1], (*p[2])[i] - origin[2]};
            motion[i] = SolveFit(SumsAt(sums, from - lo, to - lo, t[i] - middle, own, reach), t, p, i);
        }
        first = last + 1;
    }
    return motion;
}

double MedianStep(const std::vector<double> &t) {
    std::vector<double> steps;
    for (std::size_t i = 1; i < t.size(); ++i) steps.push_back(t[i] - t[i - 1]);
    if (steps.empty()) return 1.0;
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() / 2), steps.end());
    return steps[steps.size() / 2];
}

struct WindAt {
    double Time, X, Y;  // m/s the air moves towards east and north
    double Weight;      // how well the window's directions show it
};

// The wind of a stretch of the track: the one that makes the airspeed
// |v - w| the most constant, |v|^2 = 2 v.w + c in the least squares. Only
// where the track turns through enough directions to tell.
bool FitWind(const std::vector<double> &t, const std::vector<Motion> &motion, std::size_t first, std::size_t last,
             WindAt *wind) {
    // Unknowns: the wind (x, y) and the airspeed's square as a quadratic in
    // time, which lets the airspeed drift slowly through the window.
    constexpr int n = 5;
    double m[n][kMostUnknowns] = {}, r[n] = {};
    double cc = 0, cs = 0, ss = 0, speed = 0;
    int count = 0;
    const double middle = (t[first] + t[last > first ? last - 1 : first]) / 2.0;
    for (std::size_t i = first; i < last; ++i) {
        const double vx = motion[i].Vx, vy = motion[i].Vy, v = std::hypot(vx, vy);
        if (v < 1.0) continue;
        const double d = (t[i] - middle) / kWindWindowSeconds;
        const double row[n] = {2 * vx, 2 * vy, 1.0, d, d * d};
        for (int a = 0; a < n; ++a) {
            for (int b = 0; b < n; ++b) m[a][b] += row[a] * row[b];
            r[a] += row[a] * (vx * vx + vy * vy);
        }
        cc += vx * vx / (v * v), cs += vx * vy / (v * v), ss += vy * vy / (v * v);
        speed += v;
        ++count;
    }
    if (count < 20) return false;
    cc /= count, cs /= count, ss /= count, speed /= count;
    // The smaller spread of the directions flown: 0 for a straight line, 0.5 for a circle.
    const double smaller = (cc + ss) / 2 - std::sqrt((cc - ss) * (cc - ss) / 4 + cs * cs);
    if (smaller < kLeastDirectionSpread) return false;
    double x[n];
    if (!Solve(n, m, r, x)) return false;
    if (std::hypot(x[0], x[1]) > std::min(kMostWindMetresPerSecond, 0.5 * speed)) return false;
    wind->X = x[0], wind->Y = x[1], wind->Weight = smaller;
    return true;
}

std::vector<WindAt> FindWinds(const std::vector<double> &t, const std::vector<Motion> &motion,
                              const std::vector<bool> &ground) {
    std::vector<WindAt> winds;
    if (t.empty()) return winds;
    std::size_t first = 0;
    for (double start = t.front(); start < t.back(); start += kWindStepSeconds) {
        while (first < t.size() && t[first] < start) ++first;
        std::size_t last = first;
        while (last < t.size() && t[last] < start + kWindWindowSeconds && !ground[last]) ++last;
        if (first < t.size() && !ground[first]) {
            WindAt wind{start + kWindWindowSeconds / 2, 0, 0, 0};
            if (FitWind(t, motion, first, last, &wind)) winds.push_back(wind);
        }
    }
    return winds;
}

// The windows' winds blended: each the mean of all, weighted by how well
// each window shows the wind and by how near in time it lies.
std::vector<WindAt> BlendWinds(const std::vector<WindAt> &winds) {
    std::vector<WindAt> blended;
    for (const WindAt &at : winds) {
        double sx = 0.0, sy = 0.0, sw = 0.0;
        for (const WindAt &w : winds) {
            const double d = (w.Time - at.Time) / kWindBlendSeconds;
            if (std::fabs(d) > 4.0) continue;
            const double weight = w.Weight * std::exp(-0.5 * d * d);
            sx += weight * w.X, sy += weight * w.Y, sw += weight;
        }
        blended.push_back({at.Time, sx / sw, sy / sw, 1.0});
    }
    return blended;
}

// The wind at time `time`: between the blended windows linear, beyond them held.
void WindAtTime(const std::vector<WindAt> &winds, double time, double *x, double *y) {
    *x = *y = 0.0;
    if (winds.empty()) return;
    const auto after =
        std::lower_bound(winds.begin(), winds.end(), time, [](const WindAt &w, double at) { return w.Time < at; });
    if (after == winds.begin() || after == winds.end()) {
        const WindAt &w = after == winds.end() ? winds.back() : winds.front();
        *x = w.X, *y = w.Y;
        return;
    }
    const WindAt &a = *(after - 1), &b = *after;
    const double f = (time - a.Time) / (b.Time - a.Time);
    *x = a.X + (b.X - a.X) * f, *y = a.Y + (b.Y - a.Y) * f;
}

// Ratio of the air's density to sea level's in the standard atmosphere.
double DensityRatio(double altitudeFeet) {
    const double kelvin = std::max(216.65, 288.15 - 0.0019812 * altitudeFeet);
    const double ratio = std::pow(kelvin / 288.15, 4.2559);
    return altitudeFeet > 36089.0 ? ratio * std::exp(-(altitudeFeet - 36089.0) / 20806.0) : ratio;
}

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0.0;
    const std::size_t at =
        std::min(values.size() - 1, static_cast<std::size_t>(share * static_cast<double>(values.size())));
    std::nth_element(values.begin(), values.begin() + static_cast<long>(at), values.end());
    return values[at];
}

// Local east/north/up metres of the fixes.
void LocalPositions(const PositionFlight &flight, std::vector<double> &x, std::vector<double> &y,
                    std::vector<double> &z) {
    const std::vector<Fix> &fixes = flight.Fixes;
    x.assign(fixes.size(), 0.0), y.assign(fixes.size(), 0.0), z.assign(fixes.size(), 0.0);
    for (std::size_t i = 0; i < fixes.size(); ++i) {
        z[i] = fixes[i].AltitudeFeet / kFeetPerMetre;
        if (i == 0) continue;
        const geo::LocalOffset step =
            geo::OffsetBetween(fixes[i - 1].Latitude, fixes[i - 1].Longitude, fixes[i].Latitude, fixes[i].Longitude);
        x[i] = x[i - 1] + step.East, y[i] = y[i - 1] + step.North;
    }
}

// Gear up between climbing through the height above the first fix and
// coming down through the height above the last one.
void PlaceGear(const PositionFlight &flight, std::vector<FlightState> &states) {
    const std::vector<Fix> &fixes = flight.Fixes;
    const double up = fixes.front().AltitudeFeet + kGearHeightFeet, down = fixes.back().AltitudeFeet + kGearHeightFeet;
    std::size_t raised = fixes.size(), lowered = 0;
    for (std::size_t i = 0; i < fixes.size() && raised == fixes.size(); ++i)
        if (fixes[i].AltitudeFeet > up) raised = i;
    for (std::size_t i = fixes.size(); i-- > 0 && lowered == 0;)
        if (fixes[i].AltitudeFeet > down) lowered = i;
    for (std::size_t i = 0; i < fixes.size(); ++i) states[i].Gear = i >= raised && i <= lowered ? 0.0 : 1.0;
}

// The motion of every fix: positions smoothed into velocity and acceleration.
struct TrackMotion {
    std::vector<double> Times;
    std::vector<Motion> Moves;
    std::vector<bool> Ground;  // on the ground at the fix
};

TrackMotion MotionOfFixes(const PositionFlight &flight) {
    const std::vector<Fix> &fixes = flight.Fixes;
    TrackMotion track;
    track.Times.resize(fixes.size());
    for (std::size_t i = 0; i < fixes.size(); ++i) track.Times[i] = fixes[i].Time;
    std::vector<double> x, y, z;
    LocalPositions(flight, x, y, z);
    const std::vector<double> *positions[3] = {&x, &y, &z};
    track.Moves = FitMotion(track.Times, positions, std::max(kSmoothingSeconds, 1.5 * MedianStep(track.Times)));
    return track;
}

// The first pass: what follows from the positions and what the source measured.
void MeasuredStates(const PositionFlight &flight, TrackMotion &track, FlightEstimate &result) {
    const std::vector<Fix> &fixes = flight.Fixes;
    result.States.resize(fixes.size());
    track.Ground.resize(fixes.size());
    for (std::size_t i = 0; i < fixes.size(); ++i) {
        FlightState &s = result.States[i];
        const Fix &fix = fixes[i];
        const Motion &m = track.Moves[i];
        s.GroundSpeed = Has(fix.GroundSpeedKnots) ? fix.GroundSpeedKnots * kMetresPerSecondPerKnot
                                                  : std::hypot(m.Vx, m.Vy);
        s.VerticalSpeed = m.Vz;
        s.Track = Has(fix.TrackDegrees) ? fix.TrackDegrees : Compass(std::atan2(m.Vx, m.Vy));
        s.FlightPath = Degrees(std::atan2(s.VerticalSpeed, std::max(s.GroundSpeed, 0.1)));
        track.Ground[i] = fix.OnGround || s.GroundSpeed * kKnotsPerMetrePerSecond < kGroundSpeedOnGroundKnots;
        s.OnGround = track.Ground[i];
        if (Has(fix.HeadingDegrees)) s.Heading = fix.HeadingDegrees;
        if (Has(fix.PitchDegrees)) s.Pitch = fix.PitchDegrees;
        if (Has(fix.RollDegrees)) s.Roll = fix.RollDegrees;
        if (Has(fix.AirspeedKnots)) s.IndicatedAirspeed = fix.AirspeedKnots;
    }
}

// The aircraft's motion through the air at every fix.
struct AirMotion {
    std::vector<double> X, Y;  // m/s towards east and north
    std::vector<double> True;  // true airspeed, m/s
    double Cruise = 0.0;       // the flight's cruise airspeed, knots indicated
};

// The second pass: the wind round the track's turns, and the airspeeds.
AirMotion EstimateAirspeeds(const PositionFlight &flight, const TrackMotion &track, FlightEstimate &result) {
    const std::vector<Fix> &fixes = flight.Fixes;
    const std::size_t n = fixes.size();
    const std::vector<WindAt> winds = BlendWinds(FindWinds(track.Times, track.Moves, track.Ground));
    AirMotion air;
    air.X.resize(n), air.Y.resize(n), air.True.resize(n);
    std::vector<double> airborneIas;
    double windX = 0, windY = 0;
    int airborne = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const bool ground = track.Ground[i];
        double wx = 0, wy = 0;
        if (!ground) WindAtTime(winds, track.Times[i], &wx, &wy);
        air.X[i] = track.Moves[i].Vx - wx, air.Y[i] = track.Moves[i].Vy - wy;
        if (!ground) windX += wx, windY += wy, ++airborne;
        air.True[i] = Has(fixes[i].TrueAirspeedKnots) ? fixes[i].TrueAirspeedKnots * kMetresPerSecondPerKnot
                                                      : std::hypot(air.X[i], air.Y[i]);
        const double pressureAltitude = Has(fixes[i].PressureAltitudeFeet) ? fixes[i].PressureAltitudeFeet
                                                                           : fixes[i].AltitudeFeet;
        const double ias = Has(fixes[i].AirspeedKnots)
                               ? fixes[i].AirspeedKnots
                               : air.True[i] * kKnotsPerMetrePerSecond * std::sqrt(DensityRatio(pressureAltitude));
        result.States[i].IndicatedAirspeed = ground && !Has(fixes[i].AirspeedKnots) ? 0.0 : ias;
        if (!ground) airborneIas.push_back(ias);
    }
    if (airborne > 0) windX /= airborne, windY /= airborne;
    result.Wind.Found = !winds.empty();
    result.Wind.Knots = std::hypot(windX, windY) * kKnotsPerMetrePerSecond;
    result.Wind.FromDegrees = Compass(std::atan2(-windX, -windY));
    air.Cruise = std::max(40.0, Percentile(airborneIas, 0.9));
    return air;
}

// On the ground: the heading of the track while moving, held while
// standing; level; the throttle at idle.
void GroundState(const Fix &fix, FlightState &s, double &held) {
    if (s.GroundSpeed * kKnotsPerMetrePerSecond >= kStandingKnots || !Has(held)) held = s.Track;
    if (!Has(fix.HeadingDegrees)) s.Heading = held;
    if (!Has(fix.PitchDegrees)) s.Pitch = 0.0;
    if (!Has(fix.RollDegrees)) s.Roll = 0.0;
    s.Throttle = s.GroundSpeed * kKnotsPerMetrePerSecond >= kStandingKnots ? 2 * kIdleThrottle : kIdleThrottle;
}

// In the air: bank of a coordinated turn, heading into the air's motion,
// pitch from the path and the angle of attack, flaps and power.
void AirborneState(const Fix &fix, const Motion &m, double airX, double airY, double tas, double cruise,
                   FlightState &s) {
    const double air = std::max(1.0, std::hypot(airX, airY));
    // Right turns (clockwise seen from above) have a negative cross product in east/north.
    const double cross = airX * m.Ay - airY * m.Ax;
    const double bank = std::atan(-cross / (air * kGravity));
    if (!Has(fix.RollDegrees)) s.Roll = Degrees(bank);
    if (!Has(fix.HeadingDegrees)) s.Heading = Compass(std::atan2(airX, airY));
    const double ias = std::max(s.IndicatedAirspeed, 20.0);
    const double load = 1.0 / std::max(0.3, std::cos(Radians(s.Roll)));
    s.Alpha = std::clamp(kAlphaAtZeroLift + kAlphaAtCruise * load * (cruise / ias) * (cruise / ias), -2.0, kMostAlpha);
    const double path = Degrees(std::atan2(m.Vz, std::max(tas, 1.0)));
    if (!Has(fix.PitchDegrees)) s.Pitch = path + s.Alpha;
    const double share = s.IndicatedAirspeed / cruise;
    s.FlapRatio =
        std::clamp((kFlapsUpShareOfCruise - share) / (kFlapsUpShareOfCruise - kFlapsFullShareOfCruise), 0.0, 1.0);
    const double energyClimb = m.Vz + tas * (m.Ax * airX + m.Ay * airY) / (air * kGravity);
    s.Throttle =
        std::clamp(kCruiseThrottle + (1.0 - kCruiseThrottle) * energyClimb / kClimbForFullPower, kIdleThrottle, 1.0);
}

// The third pass: attitude, flaps and power at every fix.
void EstimateAttitudes(const PositionFlight &flight, const TrackMotion &track, const AirMotion &air,
                       FlightEstimate &result) {
    double held = kNoValue;  // the heading while standing
    for (std::size_t i = 0; i < flight.Fixes.size(); ++i) {
        FlightState &s = result.States[i];
        if (track.Ground[i]) {
            GroundState(flight.Fixes[i], s, held);
            continue;
        }
        AirborneState(flight.Fixes[i], track.Moves[i], air.X[i], air.Y[i], air.True[i], air.Cruise, s);
        held = s.Heading;
    }
}

}  // namespace

FlightEstimate EstimateFlight(const PositionFlight &flight, bool estimate) {
    TrackMotion track = MotionOfFixes(flight);
    FlightEstimate result;
    MeasuredStates(flight, track, result);
    if (!estimate) return result;
    const AirMotion air = EstimateAirspeeds(flight, track, result);
    EstimateAttitudes(flight, track, air, result);
    PlaceGear(flight, result.States);
    return result;
}

std::string DescribeEstimates() {
    return "Estimated where the source has no such value (--no-estimate leaves them at the defaults below):\n"
           "  Heading: the ground track corrected by the wind, which is found from the track itself (the wind\n"
           "    that keeps the airspeed most steady round turns and circles, in windows of 4 minutes, blended\n"
           "    over about 10 minutes); on the ground the ground track while moving, held while standing.\n"
           "  Roll: the bank of a coordinated turn, tan(bank) = airspeed x rate of turn / g, from the track\n"
           "    smoothed over a few seconds (a local quadratic fit); wings level on the ground.\n"
           "  Pitch: the flight path angle plus an angle of attack that falls with speed,\n"
           "    -0.5 + 0.55 x load factor x (cruise airspeed / airspeed)^2 degrees; 0 on the ground.\n"
           "  Airspeed: ground speed less the wind, as indicated in the standard atmosphere.\n"
           "  On the ground: slower than 30 kt over the ground, or marked so by the source.\n"
           "  LandingGear: down and locked below 1000 ft above the first fix (until first above it) and\n"
           "    below 1000 ft above the last fix (after last above it), up in between.\n"
           "  FlapRatio, Flaps: up above 60% of the cruise airspeed (the flight's 90th percentile), fully\n"
           "    out at 42%, in between in proportion.\n"
           "  Engine 1: Throttle 0.65 in level flight, more with the climb of energy height (full at\n"
           "    4 m/s), less descending, 0.1 idling on the ground; EngineSpeed and PropSpeed from it.\n"
           "Defaults without estimates: heading, pitch, roll 0 (unless measured), airspeed 0, gear down,\n"
           "flaps up, no engine.\n";
}

}  // namespace tarnwick::frd
