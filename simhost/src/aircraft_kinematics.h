#pragma once
// How the simulator's flight model turns an attitude and body rates into
// the next attitude: the attitude quaternion q (from the local axes to the
// aircraft's), its Euler angles, and the body rates that go with a rate of
// change of those angles. Degrees and degrees a second throughout.
namespace simhost {

struct EulerAngles {
    double pitch = 0, roll = 0, heading = 0;  // theta, phi, psi
};

struct Quaternion {
    double w = 1, x = 0, y = 0, z = 0;
};

struct BodyRates {
    double roll = 0, pitch = 0, yaw = 0;  // P, Q, R
};

Quaternion QuaternionOf(const EulerAngles &angles);
// Heading from 0 to 360.
EulerAngles AnglesOf(const Quaternion &q);
// The body rates of an attitude whose angles change at these rates (per second).
BodyRates BodyRatesOf(const EulerAngles &attitude, const EulerAngles &perSecond);
// The attitude after turning at constant body rates for seconds.
Quaternion Turned(const Quaternion &q, const BodyRates &rates, double seconds);
// The angle from one to the other, -180 to 180.
double AngleDifference(double from, double to);

}  // namespace simhost
