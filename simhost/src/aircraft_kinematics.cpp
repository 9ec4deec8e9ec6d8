/*
 * Converts an aircraft's attitude between Euler angles in degrees and quaternions, and advances it
 * by body rates. BodyRatesOf turns changes of the angles into rates about the aircraft's own axes,
 * Turned applies such rates to a quaternion for a time step, and AnglesOf reads the angles back.
 * The functions keep no state.
 */
#include "aircraft_kinematics.h"

#include <algorithm>
#include <cmath>

namespace simhost {
namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

// The Hamilton product; the order of the arguments matters.
Quaternion Product(const Quaternion &a, const Quaternion &b) {
    return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

Quaternion Normalised(const Quaternion &q) {
    const double length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    // Written as a negation so that a NaN length is caught along with zero.
    if (!(length > 0)) return {};
    return {q.w / length, q.x / length, q.y / length, q.z / length};
}

}  // namespace

// Composes heading about z, then pitch about y, then roll about x, from half angles. Level flight
// at heading 90 gives w = z = 0.707 and x = y = 0.
Quaternion QuaternionOf(const EulerAngles &angles) {
    const double h = kRadiansPerDegree / 2.0;
    const double a = h * angles.heading, b = h * angles.pitch, c = h * angles.roll;
    const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b), cc = std::cos(c),
                 sc = std::sin(c);
    return {ca * cb * cc + sa * sb * sc, ca * cb * sc - sa * sb * cc, ca * sb * cc + sa * cb * sc,
            -ca * sb * sc + sa * cb * cc};
}

EulerAngles AnglesOf(const Quaternion &raw) {
    const Quaternion q = Normalised(raw);
    EulerAngles angles;
    angles.roll = std::atan2(2.0 * (q.w * q.x + q.y * q.z), 1.0 - 2.0 * (q.x * q.x + q.y * q.y)) / kRadiansPerDegree;
    // Rounding can push the sine just past 1 near vertical pitch, where asin would return NaN.
    angles.pitch = std::asin(std::clamp(2.0 * (q.w * q.y - q.z * q.x), -1.0, 1.0)) / kRadiansPerDegree;
    double heading = std::atan2(2.0 * (q.w * q.z + q.x * q.y), 1.0 - 2.0 * (q.y * q.y + q.z * q.z)) / kRadiansPerDegree;
    if (heading < 0) heading += 360.0;
    angles.heading = heading;
    return angles;
}

// In level flight a heading change is pure yaw; banked 90 degrees with level pitch, 10 degrees per
// second of heading becomes 10 of pitch rate and no yaw.
BodyRates BodyRatesOf(const EulerAngles &attitude, const EulerAngles &perSecond) {
    const double theta = attitude.pitch * kRadiansPerDegree, phi = attitude.roll * kRadiansPerDegree;
    BodyRates rates;
    rates.roll = perSecond.roll - perSecond.heading * std::sin(theta);
    rates.pitch = perSecond.pitch * std::cos(phi) + perSecond.heading * std::cos(theta) * std::sin(phi);
    rates.yaw = -perSecond.pitch * std::sin(phi) + perSecond.heading * std::cos(theta) * std::cos(phi);
    return rates;
}

Quaternion Turned(const Quaternion &q, const BodyRates &rates, double seconds) {
    const double wx = rates.roll * kRadiansPerDegree, wy = rates.pitch * kRadiansPerDegree,
                 wz = rates.yaw * kRadiansPerDegree;
    const double speed = std::sqrt(wx * wx + wy * wy + wz * wz);
    const double half = speed * seconds / 2.0;
    if (!(speed > 0) || !(seconds > 0)) return Normalised(q);
    // Dividing by speed here makes wx, wy and wz times s the unit axis scaled by the sine of the
    // half angle.
    const double s = std::sin(half) / speed;
    // Body rates turn the aircraft about its own axes: the turn comes after q.
    return Normalised(Product(q, {std::cos(half), wx * s, wy * s, wz * s}));
}

// The signed shortest turn: from 350 to 10 gives 20, and exactly half a turn gives -180.
double AngleDifference(double from, double to) {
    double wrapped = std::fmod(to - from + 180.0, 360.0);
    if (wrapped < 0) wrapped += 360.0;
    return wrapped - 180.0;
}

}  // namespace simhost
