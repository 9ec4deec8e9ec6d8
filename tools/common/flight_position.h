#pragma once
// What makes a recorded position believable, shared by the tools that judge
// flight files: a finite latitude and longitude on the globe, a finite
// altitude, and no step between two data points (1/25 s apart) longer than
// any aircraft flies.
namespace tarnwick::flight_position {

// Faster than any aircraft flies (about Mach 9): a longer step is a jump.
constexpr double kFastestMetresPerSecond = 3000.0;
constexpr double kDataPointsPerSecond = 25.0;
constexpr double kLongestStepMetres = kFastestMetresPerSecond / kDataPointsPerSecond;

struct Position {
    double Latitude = 0.0, Longitude = 0.0, AltitudeFeet = 0.0;
};

// Finite and on the globe (|latitude| <= 90, |longitude| <= 180).
bool IsOnTheGlobe(const Position &position);

// Distance in metres between two positions: the great circle (haversine)
// over the ground combined with the climb.
double StepMetres(const Position &from, const Position &to);

}  // namespace tarnwick::flight_position
