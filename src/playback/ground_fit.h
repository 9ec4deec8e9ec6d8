#pragma once
// Fitting the played altitude to the simulator's ground: what a recording
// says of its own ground, and how the altitude blends from the recorded one
// to the simulator's ground near it. Pure code, no host call.
#include <vector>

#include "data/data_point.h"

namespace tarnwick {

// Below this recorded height above the ground the played altitude moves
// toward the simulator's ground; above it it is the recorded one.
constexpr double GroundBlendMetres = 300.0 * 0.3048;
// A recorded height above the ground at or below this is on the ground.
constexpr double OnGroundWithinMetres = 0.1;

// Records on the ground, one after the other.
struct GroundStretch {
    int First, Last;      // record indices
    double GroundMetres;  // the recorded altitude there (median), metres
};

// What a recording says of its height above the ground, record by record.
struct RecordedGround {
    // Some record holds a height above the ground (AltitudeAgl); else the
    // heights are found from the recording's low, slow stretches.
    bool HoldsHeights = false;
    std::vector<GroundStretch> Stretches;
    // Per record, metres; NaN where the recording says nothing of it (no
    // height held and no ground stretch found).
    std::vector<float> HeightMetres;
    // The heights averaged over BlendSmoothingSeconds around each record:
    // the blend follows them, so that the recorded altitude's kinks (a GPS
    // track's each second) add no jerk through the blend's weight.
    std::vector<float> BlendHeightMetres;
};
constexpr double BlendSmoothingSeconds = 4.0;

// Reads `count` records of 772 bytes one after the other. Without heights
// held, a stretch of at least 10 s below 15 m/s over the ground, no higher
// than 30 m above the lowest altitude recorded within 3 km, seeds a ground
// stretch; it grows while the altitude stays within 3 m of the seed's and
// the speed below 50 m/s. On a stretch the height is 0; elsewhere it is the
// altitude above that of the nearest stretch's edge in time.
RecordedGround FindRecordedGround(const unsigned char *records, int count);

// What FindRecordedGround reads of a record, for a reader that holds no
// whole file: degrees, and metres above sea level and above the ground.
struct GroundFix {
    double Latitude, Longitude, Metres, HeightMetres;
};
GroundFix ReadGroundFix(const unsigned char *record);
RecordedGround FindRecordedGround(const std::vector<GroundFix> &fixes);

// The played altitude's blend weight at a recorded height above the ground:
// 1 on the ground, 0 from the blend height up, between them a quintic with
// no slope and no curvature at either end (no jerk added at the edges).
struct BlendWeight {
    double Weight;  // 0 to 1
    double Slope;   // per metre of height
};
BlendWeight GroundBlend(double heightMetres);

// One moment of playback as the fit takes it; heights and elevations in
// metres, rates in metres a second.
struct GroundFitInput {
    double RecordedMetres;         // the altitude as played without the fit
    double RecordedClimb;          // its rate
    double HeightMetres;           // the recorded height above the ground there
    double HeightRate;             // its rate
    double BlendHeightMetres;      // the averaged height the blend follows
    double BlendHeightRate;        // its rate
    double SimulatorGroundMetres;  // the simulator's ground under the aircraft
    double SimulatorGroundRate;    // how fast it rises under the moving aircraft
    double WheelsMetres;           // the reference point above the wheels
};

struct GroundFitResult {
    double Metres;  // the altitude to play
    double Climb;   // its rate: the slope of what is played
    double Weight;  // the blend's weight, 0 where the altitude is as recorded
};

// The altitude blended from the recorded one to the simulator's ground plus
// the recorded height plus the wheels, never with the wheels under the
// simulator's ground.
GroundFitResult FitToGround(const GroundFitInput &input);

}  // namespace tarnwick
