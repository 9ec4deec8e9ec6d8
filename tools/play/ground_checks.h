#pragma once
// The ground in the X-Plane profiles: the simulated terrain set against the
// recording's own runways (--terrain-offset, --terrain-slope), and the
// checks of how the played aircraft meets it: on the ground the wheels
// within 0.3 m of the terrain; above the blend height the altitude as
// recorded within 1 cm; below it the vertical speed the slope of what is
// played. The figures go into the summary.
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "checks.h"
#include "flight_file.h"
#include "playback/ground_fit.h"

namespace tarnwick::play {

// Above the blend height the played altitude is the recorded one within this.
constexpr double kRecordedAltitudeWithinMetres = 0.01;
// Vertical speed against the slope of the played altitude, ft/min.
constexpr double kClimbSlopeToleranceFpm = 20.0;
// The vertical acceleration the fit is built to add at most, g; one g.
constexpr double kFitAddsAtMostG = 0.05;
constexpr double kStandardGravity = 9.80665;
// The added acceleration is measured over this baseline.
constexpr double kAddedBaseSeconds = 0.5;

struct GroundFigures {
    bool fitted = false;             // the profile fits the altitude to the ground
    bool holdsHeights = false;       // the file holds heights above the ground
    std::size_t stretches = 0;       // its ground stretches
    double terrainOffsetMetres = 0;  // the terrain against the recorded runways
    double terrainSlopePercent = 0;
    std::uint64_t rollingTicks = 0;  // ticks whose record rolls on the ground
    double largestGapMetres = 0;     // the wheels' largest distance from the terrain while rolling
    double largestAddedG = 0;        // the largest vertical acceleration the fit added in the blend, g
};

class GroundChecks {
public:
    // Sets the host's terrain for this flight and puts the aircraft at rest
    // on it at the flight's start (X-Plane profiles).
    GroundChecks(const FlightFile &flight, bool fitted, double offsetMetres, double slopePercent);
    const GroundFigures &Figures() const { return figures_; }
    // Recorded height above the ground of a data point, metres (NaN: unknown).
    double HeightMetres(std::size_t point) const;
    // Near the ground the altitude is the fit's, not the curve's.
    bool Fitted(std::size_t point) const;
    // Tells the host whether the record shown rolls; before the tick is checked.
    void NoteShown(std::size_t point) const;
    // One tick's ground checks; now in seconds, elevation and climb as received,
    // curveMetres the recorded curve's altitude nearest the received position.
    void Check(Checker &checker, std::uint64_t tick, std::size_t point, double now, double elevationMetres,
               double climbFpm, double curveMetres, double heightAboveGroundMetres);

private:
    GroundFigures figures_;
    RecordedGround recorded_;
    bool haveLast_ = false;
    std::size_t lastPoint_ = 0;
    double lastTime_ = 0, lastElevation_ = 0, lastClimbFpm_ = 0;
    void NoteAdded(double now, double addedMetres, bool inBlend);
    // The fit's added altitude (seconds, metres) over the last 2 kAddedBaseSeconds.
    std::deque<std::pair<double, double>> added_;
};

}  // namespace tarnwick::play
